// SPDX-License-Identifier: Apache-2.0
#pragma once
// The question before a range optimisation ("DX Range Request"): OK goes on to the range
// choice, Cancel stops the tool. The window exists for the whole run.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

class TDXRangeRequest : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TDXRangeRequest)

 public:
  explicit TDXRangeRequest(QWidget* parent = nullptr);

  QPushButton* Button1;  // OK: Proceed
  QPushButton* Button2;  // Cancel: ProcessCancel
};
