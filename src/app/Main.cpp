#include "Main.h"

#include "CommPort.h"
#include "Config.h"
#include "LoadPreferences.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "RuvUruPage.h"
#include "ui_Main.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(new Ui::TForm1) {
  ui->setupUi(this);
  StatusBar1 = new PanelStatusBar(this);
  setStatusBar(StatusBar1);
  RuvUru = new RuvUruPage(ui->RuvUruTab);
  ui->RuvUruTab->layout()->addWidget(RuvUru);
  SystemTimer = new SystemTimerType(this);
  new TConfigForm(this);

  connect(RuvUru, &RuvUruPage::indicatorChanged, this,
          [this](int panel, const QString& text) { StatusBar1->setPanelText(panel, text); });
  connect(RuvUru, &RuvUruPage::closeRequested, this, &QWidget::close);
  connect(ui->ShowLogfile1, &QAction::triggered, this, [this] { ShowLogfile1Click(); });
  connect(ui->Exit1, &QAction::triggered, this, &QWidget::close);
  connect(ui->ReloadINI1, &QAction::triggered, this, [this] { ReloadiniFile(); });
  connect(ui->Parameters1, &QAction::triggered, this, [] { ChangeParameters(); });
  // The item toggles its own check mark; the rest of the working copy is written unchanged.
  connect(ui->ObeyCTS, &QAction::toggled, this, [](bool checked) {
    CommSettings.fOutxCtsFlow = checked ? 1 : 0;
    if (!SetCommState(CommSettings)) ShowSystemError("Error changing CTS State", "CTS Error");
  });

  connectDisplayHandlers();
  connectFieldEditors();
  connectApply();
  connectSetupFile();

  SetCommReports({[this](unsigned mask, ModemLines lines, bool initial) {
                    ProcessCommEvent(mask, lines, initial);
                  },
                  [this](uint32_t flags) { ReportCommErrors(flags); }});
}

TForm1::~TForm1() {
  SetCommReports({});
  delete ui;
}

void TForm1::setIndicator(int panel, const QString& text) {
  StatusBar1->setPanelText(panel, text);
  RuvUru->StatusBar2->setPanelText(panel, text);
}

void TForm1::ProcessCommEvent(unsigned mask, const ModemLines& lines, bool initial) {
  LineView view;
  view.sessionActive = SessionActive;
  view.page = ui->PageControl1->currentIndex();
  view.shown = ui->GroupBox1->isVisibleTo(this);
  view.ctsPanelShown = !RuvUru->StatusBar2->panelText(3).isEmpty();
  view.dcdPanelShown = !RuvUru->StatusBar2->panelText(4).isEmpty();
  LineReaction r = ReactToLines(mask, lines, view);

  if (r.screen != LineReaction::Screen::Unchanged) {
    const bool show = r.screen == LineReaction::Screen::Show;
    ui->GroupBox1->setVisible(show);
    ui->StaticText10->setText(QString::fromStdString(r.bigText));
    ui->PageControl1->setVisible(show);
  }
  for (const auto& line : r.logLines) WriteLogFile(line, true);
  if (r.scheduleRestart) scheduleRestart();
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

void TForm1::ReportCommErrors(uint32_t ceFlags) {
  if (!ui->ShowCommErrors->isChecked()) return;
  CommErrorMessage m = CommErrorMessageFor(ceFlags);
  if (!m.text.empty())
    ShowMessage(QString::fromStdString(m.text), QString::fromStdString(m.caption), MB_OK);
}

void TForm1::scheduleRestart() {
  SystemTimer->setInterval(kRestartDelayMs);
  SystemTimer->setHandler([this] { RestartProgram(); });
  SystemTimer->tag = 1;  // a restart is pending
  SystemTimer->setEnabled(true);
}

void TForm1::RestartProgram() {
  SystemTimer->setEnabled(false);
  SystemTimer->tag = 0;
  SessionActive = false;
  WriteLogFile("Restarting", true);
}

void TForm1::ShowLogfile1Click() { ViewLogFile(); }

void TForm1::ReloadiniFile() {
  std::optional<PreferencePages> pages = LoadPreferences();
  if (!pages) return;
  QTabWidget* tabs = ui->PageControl1;
  for (QWidget* page : {ui->ParametersPage, ui->NetworkPage, ui->ProtocolPage})
    tabs->setTabVisible(tabs->indexOf(page), pages->parameterPages);
  if (pages->ruvUru) tabs->setTabVisible(tabs->indexOf(ui->RuvUruTab), true);
}
