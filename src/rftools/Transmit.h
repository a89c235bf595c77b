// SPDX-License-Identifier: Apache-2.0
#pragma once
// The over-the-air transmit test's window ("Transmit Data"): while it is open the radio is in
// data mode, the window's own timer sends the test message once a second and everything the
// radio passes back is shown. Closing it (Stop, the close box, Esc, a failed write) brings the
// radio back into configuration mode.
#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "PanelStatusBar.h"
#include "RadioConfig.h"
#include "Session.h"

// "This is a test message from the Base radio." for a base, "... Remote radio." otherwise.
std::string TestMessage(const RadioConfig& c);

class TTransmitForm : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TTransmitForm)

 public:
  // The received text shown keeps the newest bytes up to this bound.
  static constexpr std::size_t kMemoLimit = 32768;

  explicit TTransmitForm(Session& session, QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* StopButton;
  PanelStatusBar* StatusBar1;
  QTimer* SystemTimer;
  // The radio under test; set before the window is shown.
  RadioConfig* Config = nullptr;

  // OnShow: starts sending.
  void SendRFData();
  // Each second: the test message out, what arrived into the memo.
  void SendData();
  // Stop button.
  void CloseProgram();
  // When the window closes: the escape text and the escape-text setting back.
  void EnterConfig();

  void ClearMemo();
  // The bytes received so far as they came (the newest kMemoLimit).
  const std::string& ReceivedText() const { return received_; }

  void done(int result) override;
  // The port the test runs on: the session's.
  CommPort& port() { return session_.port(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void appendReceived(const std::string& bytes);
  bool writeText(const std::string& text);
  Session& session_;
  std::string received_;
};
