// SPDX-License-Identifier: Apache-2.0
// The station view in the main window: it takes the window's place of the radio's pages while
// the station runs; leaving it reads the radio on the port afresh, as a restart does.
#include <QCloseEvent>

#include "CommPort.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "RuvUruPage.h"
#include "StationInputs.h"
#include "StationView.h"
#include "ui_Main.h"

void TForm1::connectStation() {
  connect(ui->Station1, &QAction::triggered, this, [this] { OpenStation(); });
  connect(ui->StationSpeedButton, &QToolButton::clicked, this, [this] { OpenStation(); });
  ui->StationSpeedButton->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
  ui->StationSpeedButton->setText(QString());
}

void TForm1::OpenStation() {
  if (stationView_ || RadioBusy() || terminalShown_) return;
  StationInputsDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The station serves the port itself: the radio on it is let go as closing would.
  if (!CloseForm()) return;
  releaseRadio();
  showStationView();
  QString error;
  if (!stationView_->start(dialog.inputs(), error)) {
    ShowMessage(error, tr("Station"));
    closeStationView();
    RestartProgram();
  }
}

// The session ends and the port closes; edits not applied by now are dropped with it.
void TForm1::releaseRadio() {
  RuvUru->StopDisplay();
  SystemTimer->tag = 0;
  SystemTimer->setEnabled(false);
  restoreMainMenus();
  for (QPushButton* apply :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    apply->hide();
  session_.port().signalStop();
  session_.port().close();
  WriteLogFile("Station started", true);
}

void TForm1::showStationView() {
  radioPagesSize_ = size();
  radioPages_ = takeCentralWidget();
  radioPages_->setParent(this);  // kept, hidden, for the return
  radioPages_->hide();
  stationView_ = new StationView(this);
  connect(
      stationView_, &StationView::finished, this, [this] { stationFinished(); },
      Qt::QueuedConnection);
  setCentralWidget(stationView_);
  enableRadioMenus(false);
}

void TForm1::closeStationView() {
  StationView* view = std::exchange(stationView_, nullptr);
  if (!view) return;
  takeCentralWidget();
  view->deleteLater();
  setCentralWidget(std::exchange(radioPages_, nullptr));
  centralWidget()->show();
  resize(radioPagesSize_);
  enableRadioMenus(true);
}

// The station has stopped after the user left it or closed the window.
void TForm1::stationFinished() {
  WriteLogFile("Station stopped", true);
  closeStationView();
  if (std::exchange(closeAfterStation_, false)) {
    close();
    return;
  }
  RestartProgram();
}

void TForm1::enableRadioMenus(bool on) {
  for (QAction* item : {ui->Connect1, ui->SaveConfig1, ui->SaveSettings, ui->Load1, ui->ReloadINI1,
                        ui->Station1, ui->Parameters1})
    item->setEnabled(on);
}
