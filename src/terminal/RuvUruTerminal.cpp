// SPDX-License-Identifier: Apache-2.0
// The terminal itself: showing what arrives, sending what is typed, the function keys, the
// repeated transmission and the escape text.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <chrono>
#include <future>
#include <system_error>

#include "CommPort.h"
#include "EscapeText.h"
#include "Exchange.h"
#include "MessageBox.h"
#include "RuvUruPage.h"
#include "TerminalDisplay.h"
#include "ui_RuvUru.h"

namespace {
constexpr char kReturn = 13, kEscape = 27;
// A failed send in the repeat loop is not retried at once: a missing port fails at once and
// would otherwise spin.
constexpr int kFailedSendPauseMs = 100;

}  // namespace

// Terminal bytes go out as an exchange of their own, one at a time with every other: never
// between the bytes of a wake-up or a tool's commands, and while a write waits (for CTS, say)
// an event handler's exchange is refused rather than sent in between. Another thread's write
// (the repeated transmission) is waited for.
bool RuvUruPage::sendToRadio(const char* bytes, int count) {
  const ExchangeScope line(port(), kWriteTimeoutMs);
  if (!line.held()) return false;
  const WaitScope waiting(port());
  return port().write(bytes, count);
}

void RuvUruPage::connectTerminal() {
  display_ = std::make_unique<TerminalDisplay>(
      port().ring(), [this] { handOff_->post([this] { showReceived(); }); });
  QFont font("Terminal");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  ui->Memo1->setFont(font);
  ui->Memo1->setUndoRedoEnabled(false);  // the memo's history would grow without bound
  ui->Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui->Memo1->installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>())
    if (w != ui->Memo1) w->installEventFilter(this);

  connect(ui->EchoCheckBox, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(ui->BinaryCheckBox, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(ui->HexCheckBox, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(ui->TransmitButton, &QPushButton::clicked, this, [this] { TransmitData(); });
  connect(ui->StopButton, &QPushButton::clicked, this, [this] { StopTransmit(); });
  connect(ui->ConfigButton, &QPushButton::clicked, this, [this] { SendConfig(); });
  connect(ui->ClearScreenButton, &QPushButton::clicked, this, [this] { ClearScreen(); });
  // Every other change of the memo (typing with Echo, a paste, a drop, the middle mouse button)
  // is told to the display thread, which counts the memo's lines.
  connect(ui->Memo1, &QPlainTextEdit::textChanged, this, [this] {
    if (!editingMemo_) resyncDisplay();
  });
  connect(ui->TransmitEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    std::lock_guard lock(transmitTextMutex_);
    transmitText_ = text.toLatin1().toStdString();
  });
  transmitText_ = ui->TransmitEdit->text().toLatin1().toStdString();
  optionsChanged();
}

QPlainTextEdit* RuvUruPage::memo() const { return ui->Memo1; }

void RuvUruPage::setSemSnap(bool on) {
  semSnap_ = on;
  optionsChanged();
}

void RuvUruPage::optionsChanged() {
  display_->setOptions({ui->BinaryCheckBox->isChecked(), ui->HexCheckBox->isChecked(), semSnap_});
}

void RuvUruPage::Open() {
  if (!display_->start()) return;  // not reported: the page works without a display
  const char cr = kReturn;
  sendToRadio(&cr, 1);
  sendToRadio(&cr, 1);
  ui->Memo1->setFocus();
}

void RuvUruPage::StopDisplay() {
  display_->stop();
  showReceived();
}

bool RuvUruPage::displayRunning() const { return display_->running(); }

void RuvUruPage::Setup() {
  const int match = ui->BaudRateComboBox->findText(ui->BaudRateComboBox->currentText());
  if (match >= 0) ui->BaudRateComboBox->setCurrentIndex(match);
}

void RuvUruPage::showReceived() {
  const ScreenBatch batch = display_->takeBatch();
  if (batch.empty()) return;
  const QScopedValueRollback editing(editingMemo_, true);
  QPlainTextEdit* memo = ui->Memo1;
  QScrollBar* bar = memo->verticalScrollBar();
  const bool following = bar->value() == bar->maximum();
  QTextDocument* doc = memo->document();
  QTextCursor end(doc);
  end.beginEditBlock();
  end.movePosition(QTextCursor::End);
  if (batch.erase > 0) {
    const int erase = std::min(batch.erase, end.positionInBlock());
    end.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, erase);
    end.removeSelectedText();
  }
  end.insertText(batch.text);
  dropLines(batch.dropLines);
  end.endEditBlock();
  if (following) bar->setValue(bar->maximum());
}

// The line cap: lines 2 onwards go, the first line and the last stay.
void RuvUruPage::dropLines(int count) {
  QTextDocument* doc = ui->Memo1->document();
  count = std::min(count, doc->blockCount() - 2);
  if (count <= 0) return;
  QTextCursor lines(doc->findBlockByNumber(1));
  lines.setPosition(doc->findBlockByNumber(1 + count).position(), QTextCursor::KeepAnchor);
  lines.removeSelectedText();
}

// The display thread counts the memo's lines itself; edits made here (a paste, typing with
// Echo) are told to it, after the cap has been applied to them as to received lines.
void RuvUruPage::resyncDisplay() {
  const QTextDocument* doc = ui->Memo1->document();
  {
    const QScopedValueRollback editing(editingMemo_, true);
    dropLines(TerminalScreen::linesOverCap(doc->blockCount() - 1));
  }
  display_->resync(doc->blockCount() - 1, doc->lastBlock().length() - 1);
}

bool RuvUruPage::SendData(char byte) {
  if (!sendToRadio(&byte, 1)) {
    if (ShowMessage(tr("Transmit Failed.  Please try again."), tr("Transmit Error"), MB_OKCANCEL) ==
        IDCANCEL)
      emit closeRequested();
  } else {
    noteTypedCommand(byte);
  }
  return ui->EchoCheckBox->isChecked();
}

// ESC, and "m>" or "z>" ended by a carriage return, take the radio out of configuration mode.
void RuvUruPage::noteTypedCommand(char byte) {
  if (byte == kEscape) {
    typedLine_.clear();
    emit configModeChanged(false);
    return;
  }
  if (byte != kReturn) {
    if (typedLine_.size() < 8) typedLine_ += byte;
    return;
  }
  if (typedLine_ == "m>" || typedLine_ == "z>") emit configModeChanged(false);
  typedLine_.clear();
}

bool RuvUruPage::ProcessFunctionKeys(int key) {
  QComboBox* rates = ui->BaudRateComboBox;
  switch (key) {
    case Qt::Key_F1: ui->DTRButton->click(); return true;
    case Qt::Key_F2: ui->RTSButton->click(); return true;
    case Qt::Key_F3: ui->ConfigButton->click(); return true;
    case Qt::Key_F5: ui->EchoCheckBox->toggle(); return true;
    case Qt::Key_F6: (transmitRunning_ ? ui->StopButton : ui->TransmitButton)->click(); return true;
    case Qt::Key_F8: ui->BinaryCheckBox->toggle(); return true;
    case Qt::Key_PageUp:
      if (rates->currentIndex() < rates->count() - 1)
        rates->setCurrentIndex(rates->currentIndex() + 1);
      ChangeBaudRate();
      return true;
    case Qt::Key_PageDown:
      if (rates->currentIndex() > 0) {
        rates->setCurrentIndex(rates->currentIndex() - 1);
        ChangeBaudRate();
      }
      return true;
    default: return false;
  }
}

bool RuvUruPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() == Qt::NoModifier && ProcessFunctionKeys(key->key())) return true;
  if (watched != ui->Memo1) return false;
  // While the memo is editable it takes the paste key before the Edit menu would: the key
  // still pastes the page's way (the memo read-only afterwards).
  if (key->matches(QKeySequence::Paste)) {
    Paste1Click();
    return true;
  }
  if (key->text().isEmpty()) return false;
  // The Edit menu's other keys stay with the menu.
  for (auto k :
       {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Find, QKeySequence::Print})
    if (key->matches(k)) return false;
  const QChar c = key->text().at(0);
  if (c.unicode() > 0xFF) return true;  // not a byte: nothing to send
  // Shown like normal typing when Echo is on: the memo takes it.
  return !SendData(static_cast<char>(c.unicode()));
}

// The thread's decision to end and a press are taken under one lock, so a press is either seen
// by the thread (it sends again) or comes after it has ended (a new thread sends): the running
// flag is never left set with no thread to clear it.
void RuvUruPage::TransmitData() {
  {
    std::lock_guard lock(transmitMutex_);
    transmitRunning_ = true;
    transmitPressed_ = true;
    if (!transmitEnded_) return;  // the running thread goes on
    transmitEnded_ = false;
  }
  if (transmitter_.joinable()) transmitter_.join();
  try {
    transmitter_ = std::thread([this] { transmitRepeat(); });
  } catch (const std::system_error&) {
    {
      std::lock_guard lock(transmitMutex_);
      transmitRunning_ = false;
      transmitEnded_ = true;
    }
    ShowMessage(tr("Thread Creation Failed"), tr("Thread Error"), MB_OK);
    emit closeRequested();
  }
}

bool RuvUruPage::transmitThreadRunning() const {
  std::lock_guard lock(transmitMutex_);
  return !transmitEnded_;
}

void RuvUruPage::transmitRepeat() {
  for (;;) {
    {
      std::lock_guard lock(transmitMutex_);
      if (!transmitRunning_) {
        transmitEnded_ = true;
        return;
      }
      transmitPressed_ = false;  // this send answers the presses so far
    }
    std::string text;
    {
      std::lock_guard lock(transmitTextMutex_);
      text = transmitText_;
    }
    const bool sent = sendToRadio(text.data(), static_cast<int>(text.size()));
    if (!sent && showCommErrors_) {
      if (askOnUiThread(tr("Transmit Failed.  Please check cable and try again"),
                        tr("Transmit Problem")) == IDCANCEL) {
        transmitRunning_ = false;
        continue;
      }
    } else if (!sent || text.empty()) {
      QThread::msleep(kFailedSendPauseMs);
    }
    if (singleTransmit_) {
      // One send per press: a press during this send asks for another.
      std::lock_guard lock(transmitMutex_);
      if (!transmitPressed_) transmitRunning_ = false;
    }
  }
}

// A message box for the transmit thread: shown on the user-interface thread while this thread
// waits; a page that is going away answers Cancel.
int RuvUruPage::askOnUiThread(const QString& text, const QString& caption) {
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> result = answer->get_future();
  handOff_->post(
      [answer, text, caption] { answer->set_value(ShowMessage(text, caption, MB_OKCANCEL)); });
  while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    if (closing_) return IDCANCEL;
  return result.get();
}

void RuvUruPage::StopTransmit() { transmitRunning_ = false; }

void RuvUruPage::SendConfig() {
  if (!sendToRadio(kEscapeText, sizeof kEscapeText - 1)) {
    ShowMessage(tr("Transmit Failed"), tr("Transmit Error"), MB_OK);
    return;
  }
  emit configModeChanged(true);
}

void RuvUruPage::ClearScreen() {
  display_->clearScreen();
  ui->Memo1->clear();
}
