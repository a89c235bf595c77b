// SPDX-License-Identifier: Apache-2.0
#pragma once
// Marks a text of the Qt-free code that the windows show in the user's language: Qt's lupdate
// collects every marked text into the translations, while the code keeps the English text (the
// log and the command-line tool use it as it is). The windows translate such a text in the
// "Messages" context (TranslatedMessage). Qt defines the same macro the same way.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
