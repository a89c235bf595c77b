// SPDX-License-Identifier: Apache-2.0
#include "StationInputs.h"

#include <QPushButton>

#include "DesktopServices.h"
#include "HistoryView.h"
#include "SaveFile.h"
#include "WholeFile.h"
#include "ui_StationInputs.h"

namespace {
// Paths are stored as `std::string`; `fromStdString` reads them as UTF-8.
QString fromFile(const std::string& path) { return QString::fromStdString(path); }
}  // namespace

// Any failed read, including a missing or oversized `init.ini`, gives empty `StationFiles`, so the
// dialog starts blank.
StationFiles RememberedStationFiles() {
  std::string text;
  if (ReadWholeFile(kIniFileName, text, kMaxIniFileSize) != FileRead::Ok) return {};
  return StationFilesOf(text);
}

StationInputsDialog::StationInputsDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::StationInputsDialog) {
  ui->setupUi(this);
  // The remembered files are set before `textChanged` is connected, so `enableOk` at the end sets
  // the OK button's first state.
  showFiles(RememberedStationFiles());
  connect(ui->ProfileButton, &QPushButton::clicked, this, [this] {
    // A cancelled chooser returns an empty path, and the field keeps what it held.
    const QString path = ChooseOpenFile(tr("Settings files (*.cfg)"), "cfg");
    if (!path.isEmpty()) ui->ProfileEdit->setText(path);
  });
  connect(ui->ValuesButton, &QPushButton::clicked, this, [this] {
    const QString path = ChooseOpenFile(tr("CSV files (*.csv)"), "csv");
    if (!path.isEmpty()) ui->ValuesEdit->setText(path);
  });
  connect(ui->ReportButton, &QPushButton::clicked, this, [this] {
    const QString path = ChooseSaveFile("station-report.csv", tr("CSV files (*.csv)"), "csv");
    if (!path.isEmpty()) ui->ReportEdit->setText(path);
  });
  connect(ui->ProfileEdit, &QLineEdit::textChanged, this, [this] { enableOk(); });
  connect(ui->ButtonBox, &QDialogButtonBox::accepted, this, [this] {
    // Remembered before `accept` closes the dialog, so the files are saved only when the user
    // confirms.
    remember();
    accept();
  });
  connect(ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  enableOk();
}

// `ui` is a plain pointer made in the constructor, so it is deleted here.
StationInputsDialog::~StationInputsDialog() { delete ui; }

void StationInputsDialog::showFiles(const StationFiles& files) {
  ui->ProfileEdit->setText(fromFile(files.profile));
  ui->ValuesEdit->setText(fromFile(files.values));
  ui->ReportEdit->setText(fromFile(files.report));
}

StationFiles StationInputsDialog::files() const {
  // Fields are trimmed, so stray blanks around a pasted path neither reach the station nor get
  // remembered.
  return {ui->ProfileEdit->text().trimmed().toStdString(),
          ui->ValuesEdit->text().trimmed().toStdString(),
          ui->ReportEdit->text().trimmed().toStdString()};
}

Station::Inputs StationInputsDialog::inputs() const {
  const StationFiles f = files();
  Station::Inputs in;
  in.profile = fromFile(f.profile);
  in.values = fromFile(f.values);
  in.report = fromFile(f.report);
  // The history, station name and operator name come from `init.ini`, not from the dialog's
  // fields.
  in.history = HistoryOfIniFile();
  in.stationName = IniFileValue("Station=");
  in.operatorName = IniFileValue("Operator=");
  return in;
}

// A file that cannot be read whole is left alone: writing it back would lose the rest of it.
void StationInputsDialog::remember() const {
  std::string text;
  if (ReadWholeFile(kIniFileName, text, kMaxIniFileSize) != FileRead::Ok) return;
  // `WithStationFiles` rewrites the file's text with the chosen files. The file is replaced only
  // when that changes it, so an unchanged choice leaves `init.ini` untouched.
  const std::string updated = WithStationFiles(text, files());
  if (updated != text) ReplaceFile(kIniFileName, updated);
}

void StationInputsDialog::enableOk() {
  // OK needs a profile; the values CSV and the report file may stay empty.
  ui->ButtonBox->button(QDialogButtonBox::Ok)
      ->setEnabled(!ui->ProfileEdit->text().trimmed().isEmpty());
}
