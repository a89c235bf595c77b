// SPDX-License-Identifier: Apache-2.0
#pragma once
// The language of the windows: the program's own texts from the translations built into it,
// Qt's dialogs from the system's Qt translations. The log, the command-line tool and the files
// stay English whatever the language.
#include <QString>

// The language to use: the init.ini choice when it names one (such as "de"), otherwise the
// system locale's; "en" when neither has a translation.
QString ChooseLanguage(const QString& iniChoice, const QString& systemLocaleName);

// The languages the program carries a translation for, English first.
QStringList AvailableLanguages();

// Installs the translators of language on the application (before any window is built) and
// returns the language in force: English when it has no translation of its own.
QString InstallTranslations(const QString& language);

// Removes what InstallTranslations put in, back to the English texts.
void RemoveTranslations();

// A text of the windowless code (marked there with QT_TRANSLATE_NOOP("Messages", ...)) in the
// language in force; a text without a translation is shown as it is.
QString TranslatedMessage(const QString& english);
