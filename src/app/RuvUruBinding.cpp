// SPDX-License-Identifier: Apache-2.0
// The main window as a terminal: opening the RuvUru page turns the menus and tool bar over to
// it, leaving it restarts the connection to the radio.
#include <QPlainTextEdit>
#include <QTabBar>
#include <initializer_list>
#include <utility>

#include "CommPort.h"
#include "Exchange.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RuvUruPage.h"
#include "ui_Main.h"

namespace {
constexpr int kToolButtonStep = 25;
constexpr int kParametersPage = 0;
constexpr int kTerminalStopWaitMs = 100;
}  // namespace

void TForm1::connectRuvUru() {
  RuvUruPage* t = RuvUru;
  const std::pair<QAction*, void (RuvUruPage::*)()> items[] = {
      {ui->Copy1, &RuvUruPage::Copy1Click},
      {ui->Paste1, &RuvUruPage::Paste1Click},
      {ui->Find1, &RuvUruPage::Find1Click},
      {ui->SelectAll1, &RuvUruPage::SelectAll1Click},
      {ui->Print1, &RuvUruPage::Print1Click}};
  for (const auto& [item, handler] : items) connect(item, &QAction::triggered, t, handler);
  const std::pair<QToolButton*, void (RuvUruPage::*)()> buttons[] = {
      {ui->CopySpeedButton, &RuvUruPage::Copy1Click},
      {ui->PasteSpeedButton, &RuvUruPage::Paste1Click},
      {ui->PrintSpeedButton, &RuvUruPage::Print1Click},
      {ui->FindSpeedButton, &RuvUruPage::Find1Click}};
  for (const auto& [button, handler] : buttons) {
    button->setFocusPolicy(Qt::NoFocus);  // copy and paste act on the control that has it
    connect(button, &QToolButton::clicked, t, handler);
  }
  connect(ui->RunDIVIZAV, &QAction::toggled, t, &RuvUruPage::setSemSnap);
  connect(ui->SingleTransmit, &QAction::toggled, t, &RuvUruPage::setSingleTransmit);
  connect(ui->ShowCommErrors, &QAction::toggled, t, &RuvUruPage::setShowCommErrors);
  t->setSemSnap(ui->RunDIVIZAV->isChecked());
  t->setSingleTransmit(ui->SingleTransmit->isChecked());
  t->setShowCommErrors(ui->ShowCommErrors->isChecked());
  connect(t, &RuvUruPage::configModeChanged, this, [this](bool on) { Config.configMode = on; });

  // The tab bar reports changes the program makes with the page's signals blocked as well;
  // only the user's leaving runs the guard.
  terminalShown_ = ui->PageControl1->currentWidget() == ui->RuvUruTab;
  connect(ui->PageControl1->tabBar(), &QTabBar::currentChanged, this, [this] {
    const bool shown = ui->PageControl1->currentWidget() == ui->RuvUruTab;
    const bool left = std::exchange(terminalShown_, shown) && !shown;
    if (left && !ui->PageControl1->signalsBlocked()) CheckState();
  });
}

// CheckRuvUru with the RuvUru page chosen.
void TForm1::OpenRuvUru() {
  // The terminal reads the receive buffer itself: not while an exchange waits for a reply.
  if (RadioBusy()) {
    SelectPage(kParametersPage);
    terminalShown_ = false;
    return;
  }
  RuvUru->Setup();
  if (!session_.port().valid()) RuvUru->ChangeCommPort();
  ui->RestartButton->setEnabled(false);
  ui->RecoverButton->setEnabled(false);
  for (QAction* item : {ui->Connect1, ui->SaveConfig1, ui->Load1, ui->Parameters1, ui->Station1})
    item->setVisible(false);
  ui->View1->menuAction()->setVisible(false);
  for (QAction* item :
       {ui->Print1, ui->Copy1, ui->Paste1, ui->Find1, ui->SelectAll1, ui->RunDIVIZAV}) {
    item->setVisible(true);
    item->setEnabled(true);
  }
  ui->Tools1->menuAction()->setVisible(true);
  for (QWidget* button : std::initializer_list<QWidget*>{
           ui->ConnectSpeedButton, ui->SaveConfigSpeedButton, ui->LoadSpeedButton,
           ui->SaveSpeedButton, ui->ParametersSpeedButton, ui->StationSpeedButton})
    button->hide();
  int x = 10;
  for (QWidget* button : std::initializer_list<QWidget*>{
           ui->CopySpeedButton, ui->PasteSpeedButton, ui->PrintSpeedButton, ui->FindSpeedButton}) {
    button->move(x, button->y());
    button->show();
    x += kToolButtonStep;
  }
  RuvUru->Open();
  ui->ApplySettingsButton1->hide();
  RuvUru->memo()->setFocus();
}

// The session ends and the menus and tool bar are the parameter pages' again (the terminal's
// items hidden); what the terminal left in the receive buffer goes.
void TForm1::restoreMainMenus() {
  Config.SessionActive = false;
  ui->RestartButton->setEnabled(true);
  ui->RecoverButton->setEnabled(true);
  for (QAction* item : {ui->SaveConfig1, ui->Load1, ui->Parameters1, ui->Station1})
    item->setVisible(true);
  ui->View1->menuAction()->setVisible(true);
  for (QAction* item :
       {ui->Print1, ui->Copy1, ui->Paste1, ui->Find1, ui->SelectAll1, ui->RunDIVIZAV})
    item->setVisible(false);
  ui->Tools1->menuAction()->setVisible(false);
  for (QWidget* button : std::initializer_list<QWidget*>{ui->CopySpeedButton, ui->PasteSpeedButton,
                                                         ui->PrintSpeedButton, ui->FindSpeedButton})
    button->hide();
  session_.port().resetReceiveBuffer();
}

// Leaving the RuvUru page: the terminal ends and the connection to the radio starts afresh.
void TForm1::CheckState() {
  ShowMessage(tr("This program will need to restart to check for any changed parameters."),
              tr("Restart Program"), MB_OK);
  RuvUru->StopDisplay();
  Pause(session_.port(), kTerminalStopWaitMs);
  restoreMainMenus();
  int x = Prefs.FullShow >= 2 ? ui->ConnectSpeedButton->x() + kToolButtonStep : 10;
  for (QWidget* button : std::initializer_list<QWidget*>{
           ui->LoadSpeedButton, ui->SaveSpeedButton, ui->ParametersSpeedButton,
           ui->SaveConfigSpeedButton, ui->StationSpeedButton}) {
    button->move(x, button->y());
    button->show();
    x += kToolButtonStep;
  }
  if (Prefs.AutoDetect) {
    ui->RestartButton->click();
    return;
  }
  ui->ConnectSpeedButton->move(10, ui->ConnectSpeedButton->y());
  ui->ConnectSpeedButton->show();
  ui->Connect1->setVisible(true);
  BootupShown = false;
  ShowBootup();
}
