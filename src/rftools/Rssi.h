// SPDX-License-Identifier: Apache-2.0
#pragma once
// The RSSI bar chart ("RSSI Data"): one bar per hop channel in dBm, drawn from the RssiChart
// the scan keeps up to date. The window exists for the whole run. Closing it (Close or the
// close box) runs OnClose, which stops the scan; Close first runs BeforeClose.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "PanelStatusBar.h"
#include "RssiScan.h"

class TRSSIForm : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TRSSIForm)

 public:
  explicit TRSSIForm(QWidget* parent = nullptr);

  QPushButton* CloseButton;
  PanelStatusBar* StatusBar1;
  std::function<void()> BeforeClose;
  std::function<void()> OnClose;

  // The scan's stage: 0 before "kd5", 1 after it and while streaming, 2 before the first
  // stream read.
  int Tag = 0;

  RssiChart& chart() { return chart_; }
  // The Close button: the scan stopped, then the window closed.
  void CloseProgram();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  RssiChart chart_;
};
