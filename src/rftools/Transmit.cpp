// SPDX-License-Identifier: Apache-2.0
#include "Transmit.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "MessageBox.h"
#include "ReceiveRing.h"
#include "UnitTypeDisplay.h"

namespace {
constexpr int kSendIntervalMs = 1000;

// Line ends as the memo shows them: CR LF, a lone CR and a lone LF each end a line; every
// other byte is shown as the character of its code.
QString DisplayText(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += c == '\r' ? QChar('\n') : QChar(static_cast<uchar>(c));
  }
  return text;
}
}  // namespace

std::string TestMessage(const RadioConfig& c) {
  const bool base = c.unitType.read && c.unitType.confirmed == kBase;
  return std::string("This is a test message from the ") + (base ? "Base" : "Remote") + " radio.";
}

TTransmitForm::TTransmitForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session) {
  setWindowTitle(tr("Transmit Data"));
  setFixedSize(378, 225);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(8, 8, 361, 153);
  Memo1->setReadOnly(true);
  StopButton = new QPushButton(tr("Stop"), this);
  StopButton->setObjectName("StopButton");
  StopButton->setGeometry(152, 176, 75, 25);
  StatusBar1 = new PanelStatusBar(this);
  StatusBar1->setPanelCount(1);
  StatusBar1->setGeometry(0, 225 - 19, 378, 19);
  SystemTimer = new QTimer(this);
  SystemTimer->setInterval(kSendIntervalMs);
  connect(SystemTimer, &QTimer::timeout, this, [this] { SendData(); });
  connect(StopButton, &QPushButton::clicked, this, [this] { CloseProgram(); });
}

void TTransmitForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SendRFData();
}

void TTransmitForm::SendRFData() {
  SystemTimer->start();
  StatusBar1->setPanelText(0, tr("Sending Test Message."));
}

bool TTransmitForm::writeText(const std::string& text) {
  return port().write(text.data(), static_cast<int>(text.size()));
}

void TTransmitForm::SendData() {
  if (!Config || !writeText(TestMessage(*Config))) {
    SystemTimer->stop();
    ShowMessage(tr("Transmit Error"), tr("Transmit Error"), MB_OK);
    close();
    return;
  }
  std::string bytes;
  ReceiveRing& ring = port().ring();
  for (std::size_t n = ring.pending(); n > 0; --n) {
    bytes += static_cast<char>(ring.front());
    ring.advanceRead();
  }
  if (!bytes.empty()) appendReceived(bytes);
}

void TTransmitForm::appendReceived(const std::string& bytes) {
  received_ += bytes;
  // A long test keeps the newest bytes only.
  if (received_.size() > kMemoLimit) received_.erase(0, received_.size() - kMemoLimit);
  Memo1->setPlainText(DisplayText(received_));
  Memo1->moveCursor(QTextCursor::End);
}

void TTransmitForm::ClearMemo() {
  received_.clear();
  Memo1->clear();
}

void TTransmitForm::CloseProgram() {
  StatusBar1->setPanelText(0, tr("Stopping Transmission."));
  close();
}

// Every way of closing the window ends here.
void TTransmitForm::done(int result) {
  if (isVisible()) EnterConfig();
  QDialog::done(result);
}

void TTransmitForm::EnterConfig() {
  SystemTimer->stop();
  const QString failure = tr("Windows Error.  Please restart program.");
  if (!writeText(kEscapeText)) {
    ShowMessage(failure, tr("Escape Seq Error"), MB_OK);
    return;
  }
  Pause(port(), 100);
  writeText("\r");
  // The test set the escape text to be honoured any number of times; the unit's own setting
  // goes back, so a later store does not keep the test's.
  const bool unlimited = Config && Config->escapeSeq.read && Config->escapeSeq.confirmed == 1;
  if (!writeText(unlimited ? "zc2" : "zc1")) {
    ShowMessage(failure, tr("Escape Seq Error"), MB_OK);
    return;
  }
  writeText("\r");
  Pause(port(), 50);
  if (Config) Config->configMode = true;
  port().resetReceiveBuffer();
}
