// SPDX-License-Identifier: Apache-2.0
// Program start and the main window's lifecycle: the start-up sequence that hands over to the
// start-up window and back, the first display of a read radio, page guards, and closing.
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "About.h"
#include "Bootup.h"
#include "CommPort.h"
#include "CommPortSet.h"
#include "CommandProtocol.h"
#include "Config.h"
#include "ConfirmedValue.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "RuvUruPage.h"
#include "StationView.h"
#include "SystemReport.h"
#include "ui_Main.h"

namespace {
constexpr int kParametersPage = 0;
constexpr int kRFToolsPage = 3;
constexpr int kToolButtonStep = 25;

bool VariantRadio() { return CurrentRadioVariant() != RadioVariant::Standard; }
}  // namespace

int RunProgram(TForm1& form) {
  // The main window is hidden while the start-up window searches: a message box closed then
  // would be the last window, and the program would end behind the user's back. Only the main
  // window's close ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QTimer::singleShot(0, &form, [&form] { form.ShowBootup(); });
  return QApplication::exec();
}

void TForm1::connectLifecycle() {
  connect(ui->Exit1, &QAction::triggered, this, [this] { CloseProgram(); });
  connect(ui->About1, &QAction::triggered, this, [this] { About1Click(); });
  connect(ui->Connect1, &QAction::triggered, this, [this] { Connect1Click(); });
  connect(ui->ConnectSpeedButton, &QToolButton::clicked, this, [this] { Connect1Click(); });
  connect(ui->ParametersSpeedButton, &QToolButton::clicked, this, [] { ChangeParameters(); });
  connect(ui->RestartButton, &QPushButton::clicked, this, [this] { RestartProgram(); });
  connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] { CheckRuvUru(); });
  qApp->installEventFilter(this);
}

// Ctrl+F10 on the main window or any of its controls.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ControlModifier) {
      DisplayRuvuru();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// A page chosen by the program, not by the user: the page guards do not run.
void TForm1::SelectPage(int index) {
  const QSignalBlocker quiet(ui->PageControl1);
  ui->PageControl1->setCurrentIndex(index);
}

// Shows the start-up window until it ends with other than Restart; true after Continue.
bool TForm1::bootupContinued() {
  int result;
  do {
    result = Form2->exec();
  } while (result == kBootupRestart);
  return result == kBootupContinue;
}

// The start-up window of the program's start and of a restart: false when the user ended the
// program there.
bool TForm1::RunBootupWindow() {
  if (bootupContinued()) return true;
  close();
  QCoreApplication::quit();
  return false;
}

void TForm1::placeToolButtons(std::initializer_list<QWidget*> buttons) {
  int x = 10;
  for (QWidget* button : buttons) {
    button->move(x, button->y());
    button->show();
    x += kToolButtonStep;
  }
}

void TForm1::ShowBootup() {
  if (BootupShown) return;
  SelectPage(Prefs.RFToolsOnly ? kRFToolsPage : kParametersPage);
  WriteLogFile(AboutForm->ProductLine().toStdString(), true);
  WriteLogFile(AboutForm->VersionLine().toStdString(), true);
  WriteLogFile(SystemReportLogText(AboutForm->GetSystemReport().toStdString()), true);
  WriteLogFile(AboutForm->FolderLine().toStdString(), true);
  BootupShown = true;
  ReloadiniFile();
  showPortMapProblems();

  if (Prefs.AutoDetect) {
    if (!RunBootupWindow()) return;
    placeToolButtons({ui->LoadSpeedButton, ui->SaveSpeedButton, ui->ParametersSpeedButton,
                      ui->SaveConfigSpeedButton, ui->StationSpeedButton});
    show();
    return;
  }
  showWithoutRadio();
}

// No radio is looked for: everything reads "N/A" until the user connects with File, Connect.
void TForm1::showWithoutRadio() {
  for (QPushButton* apply :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3}) {
    apply->hide();
    apply->setText(tr("Apply Settings"));
  }
  CommPortSet->StatusBar1->setPanelText(0, tr("Select Settings"));
  show();
  ShowNotAvailable();
  ui->ConnectSpeedButton->move(10, ui->ConnectSpeedButton->y());
  ui->ConnectSpeedButton->show();
  if (Prefs.FullShow >= 2) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->NetworkKeyEdit, ui->NetworkKeyUpDown, ui->NetworkKeyLabel, ui->RoamingModeComboBox,
             ui->RoamingModeLabel, ui->ProtocolModeComboBox, ui->ProtocolModeLabel,
             ui->RangeComboBox, ui->RangeLabel, ui->NumberofRemotesComboBox,
             ui->NumberofRemotesLabel, ui->ReduntantTransmitComboBox, ui->ReduntantTransmitLabel,
             ui->BannerComboBox, ui->BannerLabel, ui->BaseDCDComboBox, ui->BaseDCDLabel,
             ui->EscapeSeqComboBox, ui->EscapeSeqLabel})
      w->show();
  }
}

// comports.ini entries that cannot be honoured are named once per run, before the scan.
void TForm1::showPortMapProblems() {
  CurrentPortMap();
  const QString problems = PortMapProblems();
  if (problems.isEmpty() || portMapProblemsShown_) return;
  portMapProblemsShown_ = true;
  ShowMessage(problems, "comports.ini", MB_OK);
}

// Without a radio every parameter reads "N/A" and nothing can be edited until File, Connect.
void TForm1::ShowNotAvailable() {
  const QPalette normal = palette();
  for (QComboBox* box :
       {ui->NetworkNumberComboBox, ui->RepeaterNetworkComboBox, ui->BaudrateComboBox2,
        ui->SerialPortSettingsComboBox, ui->RoamingModeComboBox, ui->ProtocolModeComboBox,
        ui->AccessModeComboBox, ui->FrequencyComboBox, ui->PowerComboBox, ui->RangeComboBox,
        ui->NumberofRemotesComboBox, ui->ReduntantTransmitComboBox, ui->BannerComboBox,
        ui->BaseDCDComboBox, ui->EscapeSeqComboBox}) {
    box->setCurrentIndex(-1);
    box->setPlaceholderText(tr("N/A"));
    SetConfirmed(box, 0);
    box->setEnabled(false);
  }
  ui->RepeaterNetworkComboBox->hide();
  ui->AccessModeComboBox->hide();
  ui->StaticText8->clear();
  for (QWidget* text : std::initializer_list<QWidget*>{ui->BasePanel, ui->RemotePanel})
    static_cast<QLabel*>(text)->setText(tr("N/A"));
  for (QLineEdit* edit : {ui->TransmitDelayEdit, ui->BaseSlotEdit, ui->HopDurationEdit})
    edit->setText(tr("N/A"));
  for (QWidget* w : std::initializer_list<QWidget*>{ui->BasePanel,
                                                    ui->RemotePanel,
                                                    ui->PPRadioButton,
                                                    ui->PMRadioButton,
                                                    ui->DNP3RadioButton,
                                                    ui->ModbusRadioButton,
                                                    ui->TransparentRadioButton,
                                                    ui->NetworkKeyEdit,
                                                    ui->NetworkKeyUpDown,
                                                    ui->TransmitDelayTrackBar,
                                                    ui->BaseSlotTrackBar,
                                                    ui->HopDurationTrackBar,
                                                    ui->MaximumPacketEdit,
                                                    ui->MaximumPacketUpDown,
                                                    ui->MinimumPacketEdit,
                                                    ui->MinimumPacketUpDown,
                                                    ui->PacketRetryEdit,
                                                    ui->PacketRetryUpDown,
                                                    ui->SendDataButton,
                                                    ui->DefaultButton,
                                                    ui->RecoverButton,
                                                    ui->RestartButton})
    w->setEnabled(false);
  for (QWidget* text : std::initializer_list<QWidget*>{ui->StaticTextRemote, ui->StaticTextSN,
                                                       ui->StaticTextCommPort})
    text->hide();
  for (QWidget* page : {ui->ParametersPage, ui->NetworkPage, ui->ProtocolPage})
    for (QWidget* w : page->findChildren<QWidget*>()) {
      w->setPalette(normal);
      QFont font = w->font();
      font.setBold(false);
      if (w != ui->StaticText8) w->setFont(font);
    }
}

// Runs once per read-out, on the first paint after the start-up window handed back.
void TForm1::FinishBootup() {
  if (Config.SessionActive || !Prefs.AutoDetect || stationView_) return;
  if (InitialConfigText.empty()) {
    InitialConfigText = ConfigSnapshot();
    WriteLogFile("Initial Config", true);
    WriteLogFile(InitialConfigText, true);
  }
  Config.SessionActive = true;
  ChangeDisplay();
  SelectPage(Prefs.RFToolsOnly ? kRFToolsPage : kParametersPage);
  if (!Prefs.RFToolsOnly && ShowMessage(tr("Do you wish to save the configuration data?"),
                                        tr("Save Data"), MB_YESNO) == IDYES)
    SaveConfig();
  if (Config.unitType.read && Config.unitType.confirmed == kBase && Prefs.RFToolsOnly) {
    ShowMessage(tr("This tab is only valid when the unit is a remote."), tr("Remote only tab"),
                MB_OK);
    for (QWidget* tool : std::initializer_list<QWidget*>{ui->RangeRadioButton, ui->KD1RadioButton,
                                                         ui->KD6RadioButton, ui->RSSIRadioButton})
      tool->setEnabled(false);
  }
  if (CtsProblem)
    ShowMessage(tr("When using a USB-serial converter if the power or communication cables are\n"
                   "disconnected during configuration, after reconnecting cables, click restart to "
                   "continue.\nIf the radio has automatically restarted, clicking restart is not "
                   "required."),
                tr("USB Problem"), MB_OK);
}

void TForm1::CheckRuvUru() {
  QTabWidget* tabs = ui->PageControl1;
  if (tabs->currentWidget() == ui->RuvUruTab) {
    OpenRuvUru();
    return;
  }
  if (tabs->currentWidget() != ui->RFToolsPage) return;
  const char* refusal = nullptr;
  if (Config.unitType.read && Config.unitType.confirmed == kBase)
    refusal = QT_TR_NOOP("This tab is not valid in Base mode.");
  else if (Config.RadioFamily == 2 && !ui->RepeaterNetworkComboBox->isHidden())
    refusal = QT_TR_NOOP("This tab is not valid in Repeater mode.");
  if (!refusal) return;
  tabs->setCurrentWidget(ui->ParametersPage);
  ShowMessage(refusal, "Remote Only Tab", MB_OK);
}

void TForm1::DisplayRuvuru() {
  ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->RuvUruTab), true);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // Message boxes cannot run inside a paint; the first display is finished right after it.
  if (!Config.SessionActive) QTimer::singleShot(0, this, [this] { FinishBootup(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The station stops first (asking when units are in flight); the window closes after it.
  if (stationView_) {
    event->ignore();
    closeAfterStation_ = true;
    if (!stationView_->leave()) closeAfterStation_ = false;
    return;
  }
  // A pass in progress finishes first; the window closes when it ends.
  if (RadioBusy()) {
    closeAfterPass_ = true;
    event->ignore();
    QTimer::singleShot(50, this, [this] { retryClose(); });
    return;
  }
  if (!CloseForm()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  QCoreApplication::quit();
}

void TForm1::retryClose() {
  if (RadioBusy()) {
    QTimer::singleShot(50, this, [this] { retryClose(); });
    return;
  }
  closeAfterPass_ = false;
  close();
}

bool TForm1::CloseForm() {
  if (!ui->ApplySettingsButton1->isHidden() && !VariantRadio() &&
      ShowMessage(tr("Do you wish to apply the current configuration?"), tr("Apply Settings"),
                  MB_YESNO) == IDYES &&
      !ChangeRadioParameters())
    return false;  // the edits stay on screen to be applied again
  if (VariantRadio()) WriteEscapeByte(session_.port());
  return true;
}

void TForm1::CloseProgram() { close(); }

void TForm1::Connect1Click() {
  if (RadioBusy()) return;
  CommPortSet->Open();
}

void TForm1::About1Click() { AboutForm->exec(); }
