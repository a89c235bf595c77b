// SPDX-License-Identifier: Apache-2.0
#include "Main.h"

#include "About.h"
#include "Bootup.h"
#include "CommPort.h"
#include "CommPortSet.h"
#include "Config.h"
#include "Dx.h"
#include "Dxrequest.h"
#include "HistoryView.h"
#include "Kd1.h"
#include "Kd6.h"
#include "LoadPreferences.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "Rssi.h"
#include "RuvUruPage.h"
#include "Translations.h"
#include "Transmit.h"
#include "Wait.h"
#include "ui_Main.h"

// The connect calls come after CreateForm, so the check marks CreateForm sets do not reach the
// ObeyCTS handler; in particular, no CTS state is written to a port that is not yet open.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(new Ui::TForm1) {
  ui->setupUi(this);
  // The rates go in as plain decimal text, which is the form CheckBaudrate's findText looks for
  // when it returns to the confirmed rate.
  for (const int rate : ListedRates()) ui->BaudrateComboBox2->addItem(QString::number(rate));
  StatusBar1 = new PanelStatusBar(this);
  setStatusBar(StatusBar1);
  // session_ is the first member, so it is already built when the RuvUru page and the transmit
  // window are handed it.
  RuvUru = new RuvUruPage(session_, ui->RuvUruTab);
  ui->RuvUruTab->layout()->addWidget(RuvUru);
  SystemTimer = new SystemTimerType(this);
  createWindows();
  CreateForm();

  connect(RuvUru, &RuvUruPage::indicatorChanged, this,
          [this](int panel, const QString& text) { StatusBar1->setPanelText(panel, text); });
  connect(RuvUru, &RuvUruPage::closeRequested, this, &QWidget::close);
  connect(ui->ShowLogfile1, &QAction::triggered, this, [this] { ShowLogfile1Click(); });
  // View > History: every run of a radio that wrote or verified it, on this bench and others.
  connect(ui->View1->addAction(tr("&History...")), &QAction::triggered, this,
          [this] { ShowHistory(this); });
  connect(ui->ReloadINI1, &QAction::triggered, this, [this] { ReloadiniFile(); });
  connect(ui->Parameters1, &QAction::triggered, this, [] { ChangeParameters(); });
  // The item toggles its own check mark; the rest of the working copy is written unchanged.
  connect(ui->ObeyCTS, &QAction::toggled, this, [this](bool checked) {
    CommSettingsRecord& settings = session_.CommSettings();
    settings.fOutxCtsFlow = checked ? 1 : 0;
    if (!session_.port().setState(settings))
      ShowSystemError(tr("Error changing CTS State"), tr("CTS Error"));
  });

  connectLifecycle();
  connectDisplayHandlers();
  connectFieldEditors();
  connectApply();
  connectSetupFile();
  connectSettingsFiles();
  connectRfTools();
  connectRuvUru();
  connectStation();

  // The receive thread's modem-line changes and line errors arrive here; the destructor clears
  // this listener before anything else is torn down.
  session_.port().setMainListener({[this](unsigned mask, ModemLines lines, bool initial) {
                                     ProcessCommEvent(mask, lines, initial);
                                   },
                                   [this](uint32_t flags) { ReportCommErrors(flags); }});
}

// Each window is parented to the main window, so Qt deletes it with the main window; the
// configuration form is reached only through that parent, since no pointer to it is kept.
void TForm1::createWindows() {
  Form2 = new TForm2(bootupHost(), this);
  AboutForm = new TAboutForm(this);
  new TConfigForm(this);
  CommPortSet = new TCommPortSet(commPortSetHost(), this);
  KD6Form = new TKD6Form(this);
  KD1Form = new TKD1Form(this);
  DXRange = new TDXRange(this);
  DXRangeRequest = new TDXRangeRequest(this);
  RSSIForm = new TRSSIForm(this);
  TransmitForm = new TTransmitForm(session_, this);
  Form3 = new TForm3(this);
}

// The state of a fresh main window, before any radio has been looked for.
void TForm1::CreateForm() {
  Config = RadioConfig{};
  InitialConfigText.clear();
  session_.CommSettings() = CommSettingsRecord{};  // zero-filled, DCBlength 28
  ui->ShowBiDirectionalBar1->setChecked(true);
  ui->ShowReceiveBar1->setChecked(true);
  ui->ShowCommErrors->setChecked(false);
  ui->RunDIVIZAV->setChecked(false);
  ui->ObeyCTS->setChecked(true);
  ui->SingleTransmit->setChecked(false);
  ui->Tools1->menuAction()->setVisible(false);  // the terminal page shows it
  session_.port().resetReceiveBuffer();
  QTabWidget* tabs = ui->PageControl1;
  // The RuvUru tab stays hidden until ReloadiniFile finds preferences that ask for it.
  tabs->setTabVisible(tabs->indexOf(ui->RuvUruTab), false);
  setToolIcons();
}

// Clearing the text leaves each tool button showing only its standard icon.
void TForm1::setToolIcons() {
  auto icon = [this](QToolButton* button, QStyle::StandardPixmap pixmap) {
    button->setIcon(style()->standardIcon(pixmap));
    button->setText(QString());
  };
  icon(ui->LoadSpeedButton, QStyle::SP_DialogOpenButton);
  icon(ui->SaveSpeedButton, QStyle::SP_DialogSaveButton);
  icon(ui->ParametersSpeedButton, QStyle::SP_FileDialogDetailedView);
  icon(ui->SaveConfigSpeedButton, QStyle::SP_DriveFDIcon);
  icon(ui->ConnectSpeedButton, QStyle::SP_DriveNetIcon);
  icon(ui->CopySpeedButton, QStyle::SP_FileIcon);
  icon(ui->PasteSpeedButton, QStyle::SP_FileDialogNewFolder);
  icon(ui->PrintSpeedButton, QStyle::SP_ComputerIcon);
  icon(ui->FindSpeedButton, QStyle::SP_FileDialogContentsView);
}

TForm1::~TForm1() {
  // Clearing the listener first stops receive-thread reports from reaching a window that is being
  // destroyed.
  session_.port().setMainListener({});
  // The terminal's threads use the port: they end before the session closes it.
  delete RuvUru;
  delete ui;
}

// Panel numbers are shared by both status bars: 1 DSR, 3 CTS, 4 DCD.
void TForm1::setIndicator(int panel, const QString& text) {
  StatusBar1->setPanelText(panel, text);
  RuvUru->StatusBar2->setPanelText(panel, text);
}

// ReactToLines decides from a snapshot of the window. The CTS and DCD panel texts on the RuvUru
// bar serve as the previously shown line states: an empty text means low. So every reading that
// updates the indicators must also rewrite those panels.
void TForm1::ProcessCommEvent(unsigned mask, const ModemLines& lines, bool initial) {
  LineView view;
  view.sessionActive = Config.SessionActive;
  view.page = ui->PageControl1->currentIndex();
  view.shown = ui->GroupBox1->isVisibleTo(this);
  view.ctsPanelShown = !RuvUru->StatusBar2->panelText(3).isEmpty();
  view.dcdPanelShown = !RuvUru->StatusBar2->panelText(4).isEmpty();
  LineReaction r = ReactToLines(mask, lines, view);

  // The group, its big text and the page control are shown or hidden together.
  if (r.screen != LineReaction::Screen::Unchanged) {
    const bool show = r.screen == LineReaction::Screen::Show;
    ui->GroupBox1->setVisible(show);
    ui->StaticText10->setText(TranslatedMessage(QString::fromStdString(r.bigText)));
    ui->PageControl1->setVisible(show);
  }
  for (const auto& line : r.logLines) WriteLogFile(line, true);
  if (r.scheduleRestart) scheduleRestart();
  // Without updateIndicators, neither the counters nor the panels change.
  if (!r.updateIndicators) return;

  // The first reading after a port opens only shows the lines; it is not a change.
  if (!initial && r.countCtsRise) {
    RuvUru->countCtsRise();
    RuvUru->showChangeCounters();
  }
  setIndicator(3, lines.cts ? "CTS" : "");
  setIndicator(1, lines.dsr ? "DSR" : "");
  if (!initial && r.countDcdRise) {
    RuvUru->countDcdRise();
    RuvUru->showChangeCounters();
  }
  setIndicator(4, lines.dcd ? "DCD" : "");
}

// Silent while ShowCommErrors is unchecked, which is how CreateForm leaves it; flags that yield no
// text show nothing.
void TForm1::ReportCommErrors(uint32_t ceFlags) {
  if (!ui->ShowCommErrors->isChecked()) return;
  CommErrorMessage m = CommErrorMessageFor(ceFlags);
  if (!m.text.empty())
    ShowMessage(TranslatedMessage(QString::fromStdString(m.text)),
                TranslatedMessage(QString::fromStdString(m.caption)), MB_OK);
}

// tag 1 marks the pending restart, which tells RestartProgram that the timer, not a click, called
// it. The restart fires kRestartDelayMs (500 ms) later.
void TForm1::scheduleRestart() {
  SystemTimer->setInterval(kRestartDelayMs);
  SystemTimer->setHandler([this] { RestartProgram(); });
  SystemTimer->tag = 1;  // a restart is pending
  SystemTimer->setEnabled(true);
}

// Drops the connection and looks for the radio again (Restart button, or the scheduled restart
// after a lost modem line came back).
void TForm1::RestartProgram() {
  // With tag still 1, re-enabling the timer retries the restart 500 ms later, and again after
  // that, until the line is free.
  if (RadioBusy()) {
    // A pass or read-out holds the line: a scheduled restart comes back when it is done, a
    // click is refused.
    if (SystemTimer->tag) SystemTimer->setEnabled(true);
    return;
  }
  WriteLogFile("Restarting...", true);
  RuvUru->StopDisplay();  // the start-up read-out takes the receive buffer back
  // Only a scheduled restart clears the tag and stops the timer, so it is not carried out twice.
  if (SystemTimer->tag) {
    SystemTimer->tag = 0;
    SystemTimer->setEnabled(false);
  }
  restoreMainMenus();

  // Full reconnection happens only with AutoDetect on and the Connect button hidden. In every
  // other case, for example AutoDetect off, the Connect button is shown at x = 10 and the start-up
  // window comes back instead.
  if (!(Prefs.AutoDetect && !ui->ConnectSpeedButton->isVisibleTo(this))) {
    ui->ConnectSpeedButton->move(10, ui->ConnectSpeedButton->y());
    ui->ConnectSpeedButton->show();
    ui->Connect1->setVisible(true);
    BootupShown = false;
    ShowBootup();
    return;
  }
  // The port is stopped and closed and the line settings and receive buffer are reset before the
  // start-up window runs again on a clean session. If that window does not succeed, the main
  // window stays hidden.
  SystemTimer->setEnabled(false);
  session_.port().signalStop();
  session_.port().close();
  hide();
  Form2->Reset();
  session_.CommSettings() = CommSettingsRecord{};
  session_.port().resetReceiveBuffer();
  Config.SessionActive = false;
  ReloadiniFile();
  if (!RunBootupWindow()) return;
  placeToolButtons({ui->LoadSpeedButton, ui->SaveSpeedButton, ui->ParametersSpeedButton,
                    ui->SaveConfigSpeedButton, ui->StationSpeedButton});
  show();
}

void TForm1::ShowLogfile1Click() { ViewLogFile(); }

// When no preferences load, the tabs stay as they were. The three parameter pages are shown or
// hidden together, while the RuvUru tab is only ever shown here, never hidden.
void TForm1::ReloadiniFile() {
  std::optional<PreferencePages> pages = LoadPreferences();
  if (!pages) return;
  QTabWidget* tabs = ui->PageControl1;
  for (QWidget* page : {ui->ParametersPage, ui->NetworkPage, ui->ProtocolPage})
    tabs->setTabVisible(tabs->indexOf(page), pages->parameterPages);
  if (pages->ruvUru) tabs->setTabVisible(tabs->indexOf(ui->RuvUruTab), true);
}
