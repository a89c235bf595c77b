// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dialog that starts the station view: the profile (.cfg), and optionally the values CSV
// and the report file. The files last chosen are offered again; they are remembered in
// init.ini when the dialog is accepted.
#include <QDialog>

#include "Preferences.h"
#include "Station.h"

namespace Ui {
class StationInputsDialog;
}

class StationInputsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StationInputsDialog(QWidget* parent = nullptr);
  ~StationInputsDialog() override;

  Station::Inputs inputs() const;
  Ui::StationInputsDialog* uiForTests() const { return ui; }

 private:
  void showFiles(const StationFiles& files);
  StationFiles files() const;
  void remember() const;
  void enableOk();

  Ui::StationInputsDialog* ui;
};

// The station files init.ini remembers; none when it cannot be read.
StationFiles RememberedStationFiles();
