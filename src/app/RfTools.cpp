// SPDX-License-Identifier: Apache-2.0
// The main window's binding of the RF Tools page, the transmit test's button and the guard on
// leaving the terminal page. The tools themselves live in the RF tools library.
#include <QTabBar>
#include <initializer_list>
#include <utility>

#include "CommPort.h"
#include "Kd1.h"
#include "Kd6.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RfToolsController.h"
#include "RuvUruPage.h"
#include "TransmitTest.h"
#include "ui_Main.h"

void TForm1::connectRfTools() {
  Ui::TForm1& u = *ui;
  const RfToolsPage page{
      u.DebugGroupBox,   u.RangeRadioButton,     u.KD1RadioButton, u.KD6RadioButton,
      u.RSSIRadioButton, u.DoneRadioButton,      u.KD1Gauge,       u.KD6Gauge,
      u.ShowReceiveBar1, u.ShowBiDirectionalBar1};
  RfToolsHost host;
  host.showPages = [this](bool parameterPages, bool ruvUru) {
    QTabWidget* tabs = ui->PageControl1;
    for (QWidget* p : {ui->ParametersPage, ui->NetworkPage, ui->ProtocolPage})
      tabs->setTabVisible(tabs->indexOf(p), parameterPages);
    tabs->setTabVisible(tabs->indexOf(ui->RuvUruTab), ruvUru);
  };
  host.dcdShown = [this] { return !RuvUru->StatusBar2->panelText(4).isEmpty(); };
  RfTools = new RfToolsController(session_, page, std::move(host), Config, *SystemTimer, *KD1Form,
                                  *KD6Form, this);
  RfTools->attachRssiAndRange({RSSIForm, Form3, DXRangeRequest, DXRange, u.ProgressBar1});

  // A button's handler runs when the user selects it, not when it is selected already.
  auto onSelect = [this](QRadioButton* button, void (RfToolsController::*handler)()) {
    connect(button, &QRadioButton::toggled, this, [this, handler](bool selected) {
      if (selected) (RfTools->*handler)();
    });
  };
  onSelect(u.KD1RadioButton, &RfToolsController::ProcessKD1);
  onSelect(u.KD6RadioButton, &RfToolsController::ProcessKD6);
  onSelect(u.RSSIRadioButton, &RfToolsController::RSSIRadioButtonClick);
  onSelect(u.RangeRadioButton, &RfToolsController::RangeRadioButtonClick);
  onSelect(u.DoneRadioButton, &RfToolsController::SendStopData);
  connect(u.SendDataButton, &QPushButton::clicked, this, [this] { SendRFData(); });
}

void TForm1::SendRFData() {
  ::SendRFData(Config, StatusBar1->panelText(4) == "DCD", *TransmitForm);
}
