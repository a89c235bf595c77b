// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every message box of the program goes through ShowMessage, so tests can answer it in advance
// and see what was shown instead of facing a modal box.
#include <QString>
#include <deque>
#include <vector>

enum MessageButtons { MB_OK, MB_OKCANCEL, MB_YESNO };
enum MessageResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

MessageResult ShowMessage(const QString& text, const QString& caption,
                          MessageButtons buttons = MB_OK);

// Shows a box from any thread without waiting for it: the box is carried out on the
// user-interface thread, in the order of the calls.
void PostMessage(const QString& text, const QString& caption);

struct ShownMessage {
  QString text;
  QString caption;
  MessageButtons buttons;
};

// Test seam: while scripted, boxes are recorded and answered from the queue (IDOK, or the first
// button, when the queue is empty) instead of being shown.
class MessageBoxScript {
 public:
  static void begin();
  static void end();
  static bool active();
  static void setNextAnswer(MessageResult answer);
  static const std::vector<ShownMessage>& shown();
  static void clear();
};
