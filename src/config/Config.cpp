// SPDX-License-Identifier: Apache-2.0
#include "Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "MessageBox.h"
#include "SaveFile.h"
#include "Translations.h"
#include "WholeFile.h"
#include "ui_Config.h"

// The constructor sets this and the destructor clears it only while it still points at that same
// dialog, so a newer dialog's pointer survives an older one's destruction.
TConfigForm* ConfigForm = nullptr;

namespace {
// A spin box is the edit and its up-down in one; its edit carries the edit's name.
void nameEdit(QSpinBox* spinner, const char* editName) {
  // findChild takes the first QLineEdit below the spin box; when there is none, no name is set.
  if (auto* edit = spinner->findChild<QLineEdit*>()) edit->setObjectName(editName);
}

// Each language under its own name, so a user who cannot read the current one finds theirs.
void fillLanguages(QComboBox* box) {
  // The first item carries empty data: showEvent falls back to index 0 when a language is not
  // found, and ResetDefault selects it.
  box->addItem(TConfigForm::tr("System language"), QString());
  for (const QString& code : AvailableLanguages()) {
    // "en" is named directly and the others by QLocale's native name, whose first letter is then
    // upper-cased.
    QString name = code == "en" ? QStringLiteral("English") : QLocale(code).nativeLanguageName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    box->addItem(name, code);
  }
}
}  // namespace

TConfigForm::TConfigForm(QWidget* parent) : QDialog(parent), ui(new Ui::TConfigForm) {
  ui->setupUi(this);
  nameEdit(ui->KD6HighUpDown, "Edit1");
  nameEdit(ui->KD6MediumUpDown, "Edit2");
  nameEdit(ui->KD1HighUpDown, "Edit3");
  nameEdit(ui->KD1MediumUpDown, "Edit4");
  nameEdit(ui->RSSIMediumUpDown, "Edit5");
  nameEdit(ui->RSSILowUpDown, "Edit6");
  nameEdit(ui->KDIntervalUpDown, "Edit7");
  fillLanguages(ui->LanguageComboBox);
  connect(ui->Button1, &QPushButton::clicked, this, &TConfigForm::WriteValues);
  connect(ui->Button2, &QPushButton::clicked, this, &TConfigForm::CloseProgram);
  connect(ui->Button3, &QPushButton::clicked, this, &TConfigForm::ResetDefault);
  // Registered only once the controls exist, so CurrentThresholds never reads a dialog that is
  // half built.
  ConfigForm = this;
}

TConfigForm::~TConfigForm() {
  if (ConfigForm == this) ConfigForm = nullptr;
  delete ui;
}

Thresholds TConfigForm::thresholds() const {
  return {ui->KD6HighUpDown->value(),    ui->KD6MediumUpDown->value(),
          ui->KD1HighUpDown->value(),    ui->KD1MediumUpDown->value(),
          ui->KDIntervalUpDown->value(), ui->RSSIMediumUpDown->value(),
          ui->RSSILowUpDown->value()};
}

void TConfigForm::setThresholds(const Thresholds& t) {
  ui->KD6HighUpDown->setValue(t.KD6High);
  ui->KD6MediumUpDown->setValue(t.KD6Medium);
  ui->KD1HighUpDown->setValue(t.KD1High);
  ui->KD1MediumUpDown->setValue(t.KD1Medium);
  ui->KDIntervalUpDown->setValue(t.Interval);
  ui->RSSIMediumUpDown->setValue(t.RSSIMedium);
  ui->RSSILowUpDown->setValue(t.RSSILow);
}

void TConfigForm::WriteValues() {
  std::string text;
  // The whole file is read first so that the new values are merged into the user's other lines
  // rather than replacing them.
  switch (ReadWholeFile(kIniFileName, text, kMaxIniFileSize)) {
    case FileRead::Missing: ShowMessage(tr("Unable to find ini file."), tr("INI error")); return;
    case FileRead::Unreadable:
    case FileRead::TooLarge:
      // Writing back a partly read file would lose the rest of it.
      ShowMessage(tr("Error.  Please close program and try again"), tr("INI File Corrupted"));
      return;
    case FileRead::Ok: break;
  }
  const bool scanAll = ui->ScanAllPortsCheckBox->isChecked();
  const bool fastReplies = ui->FastRepliesCheckBox->isChecked();
  const std::string language = ui->LanguageComboBox->currentData().toString().toStdString();
  // Each With… call returns the text with one group of values replaced, applied in order:
  // thresholds, scan-all, fast replies, then language.
  text = WithLanguage(
      WithFastReplies(WithScanAllPorts(WithThresholds(text, thresholds()), scanAll), fastReplies),
      language);
  if (!ReplaceFile(kIniFileName, text)) {
    ShowMessage(tr("Unable to write ini file."), tr("INI error"));
    return;
  }
  // Prefs changes only after the file was replaced, so a failed write leaves the preferences in
  // use untouched.
  Prefs.ScanAllPorts = scanAll ? 1 : 0;
  Prefs.FastReplies = fastReplies ? 1 : 0;
  Prefs.Language = language;
  accept();
}

void TConfigForm::showEvent(QShowEvent* event) {
  ui->ScanAllPortsCheckBox->setChecked(Prefs.ScanAllPorts != 0);
  ui->FastRepliesCheckBox->setChecked(Prefs.FastReplies != 0);
  // A language the program has no translation for shows as the system's.
  const int language = ui->LanguageComboBox->findData(QString::fromStdString(Prefs.Language));
  // findData gives -1 for a code no item carries, and max turns it into 0, the "System language"
  // item.
  ui->LanguageComboBox->setCurrentIndex(std::max(language, 0));
  QDialog::showEvent(event);
}

void TConfigForm::ResetDefault() {
  // Thresholds{} holds the default positions; because the tools read the spinners, the defaults
  // are in use at once even before OK.
  setThresholds(Thresholds{});
  ui->ScanAllPortsCheckBox->setChecked(false);
  ui->FastRepliesCheckBox->setChecked(false);
  ui->LanguageComboBox->setCurrentIndex(0);
}

void TConfigForm::CloseProgram() { reject(); }

// With no dialog there are no spinners to read, so the defaults are returned.
Thresholds CurrentThresholds() { return ConfigForm ? ConfigForm->thresholds() : Thresholds{}; }

void ChangeParameters() {
  // exec blocks until the dialog is closed with OK or Cancel.
  if (ConfigForm) ConfigForm->exec();
}
