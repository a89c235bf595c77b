// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Properties dialog. Its spinners hold the RF tools' thresholds and refresh interval for the
// whole run, open or not: the tools read the positions whenever they need a threshold, so a
// change made in the dialog is in use at once, even when the dialog is left with Cancel.
#include <QDialog>

#include "Preferences.h"

namespace Ui {
class TConfigForm;
}

class TConfigForm : public QDialog {
  Q_OBJECT
 public:
  explicit TConfigForm(QWidget* parent = nullptr);
  ~TConfigForm() override;

  // The window's own controls; tests reach them here, nothing else does.
  Ui::TConfigForm* uiForTests() const { return ui; }

  Thresholds thresholds() const;
  // Positions outside a spinner's range are pulled to its nearest end.
  void setThresholds(const Thresholds& t);

  // OK: puts the seven values and "Scan all ports at once" into init.ini and closes the dialog.
  void WriteValues();
  // Default: the spinners and the check box back to the defaults; the file is not touched
  // until OK.
  void ResetDefault();
  // Cancel: closes without writing.
  void CloseProgram();

 protected:
  // The check box shows the preference in use each time the dialog opens.
  void showEvent(QShowEvent* event) override;

 private:
  Ui::TConfigForm* ui;
};

// The Properties dialog of this run: set while one exists (the main window creates it).
extern TConfigForm* ConfigForm;

// The live thresholds: the dialog's spinner positions, the defaults while no dialog exists.
Thresholds CurrentThresholds();

// Edit > Parameters and the tool-bar button: shows the dialog modally.
void ChangeParameters();
