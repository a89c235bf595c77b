// SPDX-License-Identifier: Apache-2.0
#pragma once
// The "Acquiring Data" wait window, shown while the RSSI scan asks the radio for its hopping
// pattern. The window exists for the whole run.
#include <QCoreApplication>
#include <QDialog>

class TForm3 : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TForm3)

 public:
  explicit TForm3(QWidget* parent = nullptr);
};
