// SPDX-License-Identifier: Apache-2.0
#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include "ThreadHandOff.h"

namespace {
// While scripted, ShowMessage records each box in shownMessages and answers it from the front of
// answers. Both begin() and end() empty these, so one test's leftover answers cannot reach the
// next test.
bool scripted = false;
std::deque<MessageResult> answers;
std::vector<ShownMessage> shownMessages;

// This is the answer given when the queue is empty: IDYES for a yes/no box, and IDOK for OK and
// OK/Cancel boxes.
MessageResult firstButton(MessageButtons buttons) { return buttons == MB_YESNO ? IDYES : IDOK; }

MessageResult showModal(const QString& text, const QString& caption, MessageButtons buttons) {
  QMessageBox box(QMessageBox::NoIcon, caption, text);
  switch (buttons) {
    case MB_OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
  }
  switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    // Any other result, including Ok, lands here: IDNO for a yes/no box, IDOK otherwise.
    default: return buttons == MB_YESNO ? IDNO : IDOK;
  }
}
}  // namespace

MessageResult ShowMessage(const QString& text, const QString& caption, MessageButtons buttons) {
  // Unscripted, the real modal box blocks the calling thread until the user answers it.
  if (!scripted) return showModal(text, caption, buttons);
  shownMessages.push_back({text, caption, buttons});
  // An empty queue answers with the first button, so a test needs to queue only the answers that
  // differ from it.
  if (answers.empty()) return firstButton(buttons);
  MessageResult answer = answers.front();
  answers.pop_front();
  return answer;
}

// Through the program's own hand-off, in order with the other threads' work for the windows.
void PostMessage(const QString& text, const QString& caption) {
  // Without an application object there is nothing to post to, so the message is dropped.
  if (!QCoreApplication::instance()) return;
  // The lambda captures text and caption by value, because the caller's strings may be gone by the
  // time the application thread runs it.
  ThreadHandOff::toApplication()->post([text, caption] { ShowMessage(text, caption, MB_OK); });
}

void MessageBoxScript::begin() {
  scripted = true;
  clear();
}

void MessageBoxScript::end() {
  scripted = false;
  clear();
}

bool MessageBoxScript::active() { return scripted; }

void MessageBoxScript::setNextAnswer(MessageResult answer) { answers.push_back(answer); }

const std::vector<ShownMessage>& MessageBoxScript::shown() { return shownMessages; }

void MessageBoxScript::clear() {
  answers.clear();
  shownMessages.clear();
}
