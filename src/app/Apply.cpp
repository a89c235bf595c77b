// SPDX-License-Identifier: Apache-2.0
// Apply settings: the user's edits taken into the record, the pass run on the open port (it
// holds the line for its whole length), the verified values shown as confirmed.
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
#include "Preferences.h"
#include "RuvUruPage.h"
#include "SettingsText.h"
#include "ui_Main.h"

void TForm1::connectApply() {
  for (QPushButton* b :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    connect(b, &QPushButton::clicked, this, [this] { ChangeRadioParameters(); });
}

bool TForm1::RadioBusy() const { return ExchangeBusy(session_.port()); }

bool TForm1::ChangeRadioParameters() {
  const ExchangeScope line(session_.port());
  if (!line.held()) return false;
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
  const ApplyResult result = ApplyOnPort(session_.port(), Config, PreferredExchange());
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
