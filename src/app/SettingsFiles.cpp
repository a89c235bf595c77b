// SPDX-License-Identifier: Apache-2.0
// Settings files (.cfg), the start-up snapshot and the factory defaults: the radio's parameters
// saved as one line of comma-ended numbers, and values loaded back as edited values that the
// next apply writes into the radio.
#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include "DesktopServices.h"
#include "FactoryDefaults.h"
#include "Main.h"
#include "MessageBox.h"
#include "SaveFile.h"
#include "SettingsLoad.h"
#include "SettingsText.h"
#include "WholeFile.h"
#include "ui_Main.h"

namespace {
constexpr const char* kConfigFilter = QT_TRANSLATE_NOOP("TForm1", "Config Files (*.cfg)");

QString skippedText(const std::vector<std::string>& names) {
  QString text = TForm1::tr(
      "These settings of the file were not loaded, as the radio connected does not have them:\n");
  for (const std::string& name : names) text += "\n" + QString::fromStdString(name);
  return text;
}
}  // namespace

void TForm1::connectSettingsFiles() {
  connect(ui->SaveConfig1, &QAction::triggered, this, [this] { SaveConfig(); });
  connect(ui->SaveSpeedButton, &QToolButton::clicked, this, [this] { SaveConfig(); });
  connect(ui->Load1, &QAction::triggered, this, [this] { Load1Click(); });
  connect(ui->LoadSpeedButton, &QToolButton::clicked, this, [this] { Load1Click(); });
  connect(ui->RecoverButton, &QPushButton::clicked, this, [this] { DisplayRecover(); });
  connect(ui->DefaultButton, &QPushButton::clicked, this, [this] { FactoryDefault(); });
}

void TForm1::SaveConfig() {
  const QString path = ChooseSaveFile(SaveFileName, tr(kConfigFilter), "cfg");
  if (path.isEmpty()) return;
  // A file that could not be written is said so, rather than passed over in silence.
  std::string refusal;
  if (!ReplaceFile(path.toStdString(), ConfigSnapshot(), &refusal))
    ShowMessage(refusal.empty()
                    ? tr("Unable to write %1.").arg(path)
                    : tr("Unable to write %1: %2.").arg(path, QString::fromStdString(refusal)),
                tr("File Save Error"), MB_OK);
}

// Values go onto a radio that was read, and never under a pass that works on them.
bool TForm1::mayLoadSettings() const { return Config.SessionActive && !RadioBusy(); }

void TForm1::Load1Click() {
  if (!mayLoadSettings()) return;
  const QString path = ChooseOpenFile(tr(kConfigFilter), "cfg");
  if (path.isEmpty()) return;  // cancelled: nothing is loaded
  // A restart (the automatic one after a line came back, too) may have run while the dialog
  // was open: the radio the file was meant for may be gone.
  if (!mayLoadSettings()) return;
  std::string text;
  switch (ReadWholeFile(path.toStdString(), text, kMaxSettingsFileSize)) {
    case FileRead::Ok: break;
    case FileRead::TooLarge: return showNotASettingsFile();
    case FileRead::Missing:
    case FileRead::Unreadable:
      ShowMessage(tr("Cannot open file."), tr("File Open Error"), MB_OK);
      return;
  }
  loadSettingsText(text);
}

void TForm1::DisplayRecover() {
  // Before a start-up read-out there is nothing to go back to.
  if (!mayLoadSettings() || InitialConfigText.empty()) return;
  if (ShowMessage(
          tr("Do you want to display the settings read when the wizard was started?\n\n"
             "Clicking OK will overwrite the values currently displayed, but will not load\n"
             "the settings in the radio unit the Apply Settings button is clicked."),
          tr("Restore settings"), MB_OKCANCEL) != IDOK)
    return;
  if (!mayLoadSettings()) return;  // a restart ran while the question was open
  loadSettingsText(InitialConfigText);
}

// The text's values as edited values, shown and marked; false when it is no settings text.
bool TForm1::loadSettingsText(const std::string& text) {
  TakeEdits();  // what is on screen is the record's before the file changes part of it
  const SettingsLoad load = LoadSettingsText(Config, text);
  if (!load.loaded) {
    showNotASettingsFile();
    return false;
  }
  ShowConfig();
  // On family 2 the Standard / Repeater choice shows or hides the repeater network.
  if (Config.RadioFamily == 2) ChangeRouterMode();
  if (!load.skipped.empty()) ShowMessage(skippedText(load.skipped), tr("Load Settings"), MB_OK);
  return true;
}

void TForm1::showNotASettingsFile() {
  ShowMessage(tr("This is not a settings file.  Nothing was loaded."), tr("File Open Error"),
              MB_OK);
}

void TForm1::FactoryDefault() {
  if (!mayLoadSettings()) return;
  TakeEdits();
  LoadFactoryDefaults(Config);
  ShowConfig();
  ui->RepeaterNetworkLabel->hide();
  ui->RepeaterNetworkComboBox->hide();
}
