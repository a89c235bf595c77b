// SPDX-License-Identifier: Apache-2.0
// Apply settings: the user's edits taken into the record, the pass run on the open port by the
// session's worker (it holds the line for its whole length), the verified values shown as
// confirmed.
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

#include "ApplyHistory.h"
#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "CommPort.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "ParameterTable.h"
#include "Preferences.h"
#include "RuvUruPage.h"
#include "SettingsText.h"
#include "ui_Main.h"

void TForm1::connectApply() {
  for (QPushButton* b :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    connect(b, &QPushButton::clicked, this, [this] { ChangeRadioParameters(); });
}

namespace {
// The record as the pass left it, with the edits the user made while it ran kept on top: a
// control changed meanwhile keeps its new value (and shows as changed), the others show what
// the pass confirmed.
RadioConfig WithEditsMadeMeanwhile(const RadioConfig& passed, const RadioConfig& before,
                                   const RadioConfig& now) {
  RadioConfig merged = passed;
  for (const Parameter& p : Parameters()) {
    const int edited = (now.*p.setting).edited;
    if (edited != (before.*p.setting).edited) (merged.*p.setting).edited = edited;
  }
  return merged;
}
}  // namespace

bool TForm1::RadioBusy() const { return session_.running() || ExchangeBusy(session_.port()); }

bool TForm1::ChangeRadioParameters() {
  if (RadioBusy()) return false;
  QPushButton* const buttons[] = {ui->ApplySettingsButton1, ui->ApplySettingsButton2,
                                  ui->ApplySettingsButton3};
  for (QPushButton* b : buttons) b->setText(tr("Please Wait"));

  TakeEdits();
  // The run is in the unit history before anything reaches the radio, or nothing is written.
  ApplyHistory history;
  if (!history.begin(Config, session_.port().name())) {
    ShowMessage(tr("The unit history could not be opened (%1).  Nothing was written to the "
                   "radio.")
                    .arg(history.error()),
                tr("Unit History"), MB_OK);
    for (QPushButton* b : buttons) b->setText(tr("Apply Settings"));
    ChangeDisplay();
    return false;
  }
  // The pass runs on the session's worker, on a copy of the record; the window's events go on
  // meanwhile outside its exchanges.
  const RadioConfig before = Config;
  RadioConfig passed = Config;
  const ExchangeSettings exchange = PreferredExchange();
  ApplyResult result;
  session_.run([&] { result = ApplyOnPort(session_.port(), passed, exchange); });
  Config = WithEditsMadeMeanwhile(passed, before, Config);
  ShowConfig();
  if (!history.end(Config, result))
    ShowMessage(tr("The unit history could not be written (%1).  This run was not recorded.")
                    .arg(history.error()),
                tr("Unit History"), MB_OK);
  // The terminal page follows a rate the radio now runs at.
  if (result.verified.contains(Field::BaudRate)) RuvUru->selectRate(Config.baudRate.confirmed);

  // The saved setup keeps the PC port's line settings, so the next start finds the radio at
  // its new rate and format.
  if (result.verified.contains(Field::BaudRate) ||
      result.verified.contains(Field::SerialPortSettings))
    SaveSetup();

  if (result.failed) {
    ShowMessage(tr("Some settings were not set correctly.  Please try again"),
                tr("Error setting commands"), MB_OK);
    for (QPushButton* b : buttons) b->setText(tr("Retry"));
  } else {
    WriteLogFile("Saving...", true);
    for (QPushButton* b : buttons) {
      b->setText(tr("Apply Settings"));
      b->hide();
    }
    if (!closeAfterPass_ && ShowMessage(tr("Do you wish to save the configuration data?"),
                                        tr("Save Config Data"), MB_YESNO) == IDYES)
      SaveConfig();
  }
  ChangeDisplay();
  return !result.failed;
}

std::string TForm1::ConfigSnapshot() const { return ::ConfigSnapshot(Config); }
