// SPDX-License-Identifier: Apache-2.0
// What the start-up window asks of the main window: the saved setup, the terminal page's port
// and rate lists, the banner, the read-out and the pages.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "Bootup.h"
#include "CommPort.h"
#include "Main.h"
#include "RuvUruPage.h"
#include "ui_Main.h"

// The callbacks capture the window and the raw terminal-page pointer, so the returned host must
// not be used after either is gone.
BootupHost TForm1::bootupHost() {
  BootupHost h;
  RuvUruPage* t = RuvUru;
  h.loadSetup = [this] { return LoadSetup(); };
  // Triggering the action runs whatever is connected to it, not just a direct save.
  h.saveSetup = [this] { ui->SaveSettings->trigger(); };
  h.savedPort = [t] { return t->portText(); };
  h.savedRate = [t] { return t->savedRate(); };
  h.savedDataBits = [t] { return t->savedDataBits(); };
  h.savedParity = [t] { return t->savedParity(); };
  h.rateList = [t] {
    std::vector<std::string> rates;
    for (const QString& rate : t->rateList()) rates.push_back(rate.toStdString());
    return rates;
  };
  h.dropSilentPorts = [this] { return ui->CommBootup->isChecked(); };
  h.forgetPortChoice = [t] { t->forgetPortChoice(); };
  // The port number n counts from 1 while list items count from 0: port 1 names item 0.
  h.showPort = [t](int n, const QString& text) { t->setPortItemText(n - 1, text); };
  h.radioFound = [this, t](const QString& port, const QString& banner) {
    // The found radio's banner goes to status-bar panel 5.
    StatusBar1->setPanelText(5, banner);
    t->showPortText(port);
  };
  h.readParameters = [this](const ReadoutProgress& p) { return ReadRadioParameters(p); };
  h.portText = [this] { return ui->StaticTextCommPort->text(); };
  h.showPages = [this] {
    ui->GroupBox1->show();
    ui->StaticText10->setText("");
    ui->PageControl1->show();
  };
  h.endProgram = [this] { close(); };
  // The start-up window works through the main window's own session, not a copy.
  h.session = &session_;
  return h;
}
