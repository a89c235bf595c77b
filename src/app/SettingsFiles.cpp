// Settings files (.cfg): the radio's confirmed parameters as one line of comma-ended numbers.
#include <QAction>
#include <QToolButton>

#include "DesktopServices.h"
#include "Main.h"
#include "MessageBox.h"
#include "WholeFile.h"
#include "ui_Main.h"

void TForm1::connectSettingsFiles() {
  connect(ui->SaveConfig1, &QAction::triggered, this, [this] { SaveConfig(); });
  connect(ui->SaveSpeedButton, &QToolButton::clicked, this, [this] { SaveConfig(); });
}

void TForm1::SaveConfig() {
  const QString path = ChooseSaveFile(SaveFileName, "Config Files (*.cfg)", "cfg");
  if (path.isEmpty()) return;
  // A file that could not be written is said so, rather than passed over in silence.
  if (!ReplaceFile(path.toStdString(), ConfigSnapshot()))
    ShowMessage("Unable to write " + path + ".", "File Save Error", MB_OK);
}
