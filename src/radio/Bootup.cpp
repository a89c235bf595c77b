// SPDX-License-Identifier: Apache-2.0
#include "Bootup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

#include "CommPort.h"
#include "Exchange.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "ui_Bootup.h"

namespace {
void logLine(const QString& text) { WriteLogFile(text.toStdString(), true); }

void closePort(CommPort& port) {
  port.signalStop();
  port.close();
}

QString parityWord(uint8_t code) {
  switch (code) {
    case NOPARITY: return TForm2::tr("none");
    case ODDPARITY: return TForm2::tr("odd");
    default: return TForm2::tr("even");
  }
}

QString stateWord(const PortProgress& p) {
  if (p.stopped) return TForm2::tr("stopped");
  switch (p.state) {
    case PortScanState::Running: return p.rate == 0 ? TForm2::tr("opening") : TForm2::tr("trying");
    case PortScanState::Found: return TForm2::tr("radio found");
    case PortScanState::NoRadio:
      return p.rate == 0 ? TForm2::tr("not opened") : TForm2::tr("no radio");
  }
  return {};
}

// How many parameters the read-out missed: in English for the log, translated for the window.
QString unreadText(int unread, bool translated) {
  const char* text = unread == 1 ? QT_TRANSLATE_NOOP("TForm2", "1 parameter could not be read.")
                                 : QT_TRANSLATE_NOOP("TForm2", "%1 parameters could not be read.");
  const QString shown = translated ? TForm2::tr(text) : QString(text);
  return unread == 1 ? shown : shown.arg(unread);
}

// Why a read-out is not usable, and what it missed.
QString readoutProblem(const ReadoutResult& result, bool translated) {
  const char* why = result.outcome == ReadoutResult::Outcome::Silent
                        ? QT_TRANSLATE_NOOP("TForm2", "The radio stopped answering. ")
                    : !result.identityKnown
                        ? QT_TRANSLATE_NOOP("TForm2", "The radio did not say which model it is. ")
                        : "";
  const QString whyText = !*why ? QString() : translated ? TForm2::tr(why) : QString(why);
  return whyText + unreadText(result.unread, translated);
}
}  // namespace

TForm2::TForm2(BootupHost host, QWidget* parent)
    : QDialog(parent), ui(new Ui::TForm2), host_(std::move(host)) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  ui->StatusBar1->setPanelCount(1);
  ui->StatusBar1->setPanelText(0, tr("QLWizard bootup"));
  connect(ui->CancelButton, &QPushButton::clicked, this, [this] { CloseProgram(); });
  connect(ui->LogFileButton, &QPushButton::clicked, this, [] { ViewLogFile(); });
}

TForm2::~TForm2() { delete ui; }

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once per showing: restoring a minimised window is not a new start.
  if (event->spontaneous() || setupQueued_) return;
  setupQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    setupQueued_ = false;
    SetupBar();
  });
}

void TForm2::mousePressEvent(QMouseEvent* event) {
  QDialog::mousePressEvent(event);
  CloseProgram();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // Escape is no shortcut for Cancel here: only the button and the window's close do that.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TForm2::reject() {
  // Closing the window also stops a scan that is still running under it.
  CancelRequested = true;
  done(kBootupCancel);
}

void TForm2::step() {
  QProgressBar* bar = ui->ProgressBar1;
  bar->setValue(std::min(bar->value() + 1, bar->maximum()));
}

void TForm2::setStatus(const QString& text) { ui->StatusBar1->setPanelText(0, text); }

void TForm2::offerRestart() {
  ui->CancelButton->setText(tr("Restart"));
  ui->LogFileButton->show();
  showUnopenedPorts();
}

// Without a radio, the ports that exist but would not open are named with the reason, so the
// user knows what to change (group membership, another program holding the port).
void TForm2::showUnopenedPorts() {
  if (unopened_.isEmpty() || CancelRequested) return;
  ui->PortProblems->setText(tr("Ports that could not be opened:") + "\n" + unopened_.join("\n"));
  ui->PortProblems->show();
  adjustSize();
}

// The scan runs on the session's worker: what it shows is done on the user-interface thread,
// which the scan waits for, so the window is up to date at every step and when the scan ends.
// Cancel is read as it stands, the scan's own check.
DiscoveryLink TForm2::discoveryLink() {
  DiscoveryLink link;
  link.step = [this] { Session::onUiThread([this] { step(); }); };
  link.portChecked = [this](int n, bool ok, const QString& why) {
    Session::onUiThread([&] {
      host_.showPort(n, QString("COM%1-%2").arg(n).arg(ok ? "OK" : "N/A"));
      if (!why.isEmpty())
        unopened_ << QString("COM%1: %2").arg(n).arg(QString(why).replace("\r\n", " "));
    });
  };
  link.cancelled = [this] {
    if (CancelRequested) port().cancelReads();
    return CancelRequested.load();
  };
  link.saveFactorySetup = [this] {
    Session::onUiThread([this] {
      host_.saveSetup();
      host_.forgetPortChoice();
    });
  };
  link.settingsUnreadable = [] {
    Session::onUiThread(
        [] { ShowMessage(tr("Error Getting Comm Setting"), tr("hComm Error"), MB_OK); });
  };
  link.portProgress = [this](int index, const PortProgress& p) {
    Session::onUiThread([&] { showPortProgress(index, p); });
  };
  return link;
}

void TForm2::SetupBar() {
  search_ = SearchInputs{};
  unopened_.clear();
  ui->PortProblems->hide();
  ui->PortTable->hide();
  port().clearCancel();
  DiscoveryInputs& inputs = search_.discovery;
  // The scan's threads read this copy, never Prefs.
  inputs.prefs = Prefs;
  inputs.setupLoaded = host_.loadSetup();
  if (!inputs.setupLoaded) {
    if (Prefs.ErrorLevel > 0)
      ShowMessage(tr("Error reading ini file.  Using factory settings"), tr("INI error"), MB_OK);
    host_.session->CommSettings() = CommSettingsRecord{};
    host_.session->CommSettings().DCBlength = 0;
  }
  // The saved port ("COMn") is tried first.
  const QString current = host_.savedPort();
  if (current.size() >= 4 && current[3] >= '1' && current[3] <= '9') search_.first = current[3];
  search_.allAtOnce = Prefs.ScanAllPorts != 0;

  step();
  setStatus(tr("Checking Comm Ports"));
  FoundRadio found;
  switch (searchPorts(found)) {
    case SearchEnd::Found:
      reportFound(found);
      if (!readParameters()) cancelReadout(secondPass_, secondPass_ ? 0 : 100);
      return;
    case SearchEnd::NoPortOpens:
      setStatus(tr("No Comm Port could be opened."));
      return offerRestart();
    case SearchEnd::NoPortHasLines:
      setStatus(tr("No Comm Port has DSR and CTS asserted."));
      return offerRestart();
    case SearchEnd::ThreadFailed:
      ShowMessage(tr("Thread Creation Failed"), tr("Thread Error"), MB_OK);
      CancelRequested = true;  // the program ends: nothing more is tried
      host_.endProgram();
      return done(kBootupCancel);
    case SearchEnd::Stopped: return done(kBootupCancel);
    case SearchEnd::NotFound:
    case SearchEnd::Cancelled: break;
  }
  setStatus(tr("Radio not Found."));
  offerRestart();
}

// The scan on the session's worker, holding the session's port throughout: the window's events
// go on meanwhile, none of them inside one of the scan's waits, and a handler that asks for the
// port is refused.
SearchEnd TForm2::searchPorts(FoundRadio& found) {
  SearchEnd end = SearchEnd::Stopped;
  const DiscoveryLink discovery = discoveryLink();
  const SearchLink search = searchLink();
  host_.session->run([&] {
    const ExchangeScope line(port());
    end = SearchPorts(port(), search_, discovery, search, found);
  });
  return end;
}

// A Cancel ends the search between the stages; the saved choices the rate steps need are read
// on the user-interface thread once the port list has been built.
SearchLink TForm2::searchLink() {
  SearchLink link;
  link.starting = [this](SearchStage stage, const QString& ports) {
    // The pass at the other word length follows at once; its scan sees a Cancel itself.
    if (CancelRequested && stage != SearchStage::OtherWordLength) {
      if (stage == SearchStage::Rates && port().valid()) closePort(port());
      return false;
    }
    Session::onUiThread([&] { prepareStage(stage, ports); });
    return true;
  };
  link.listed = [this] { Session::onUiThread([this] { step(); }); };
  return link;
}

void TForm2::prepareStage(SearchStage stage, const QString& ports) {
  DiscoveryInputs& inputs = search_.discovery;
  switch (stage) {
    case SearchStage::PortList: break;
    case SearchStage::ModemLines: inputs.dropSilentPorts = host_.dropSilentPorts(); break;
    case SearchStage::Rates:
      inputs.savedRate = host_.savedRate();
      inputs.savedParity = host_.savedParity();
      inputs.rates = host_.rateList();
      search_.dataBits = host_.savedDataBits();
      [[fallthrough]];
    case SearchStage::OtherWordLength:
      secondPass_ = stage == SearchStage::OtherWordLength;
      setStatus(tr("Checking Baud Rates"));
      if (search_.allAtOnce) showPortTable(ports);
      break;
  }
}

// One row per port of the list, filled as the ports get on.
void TForm2::showPortTable(const QString& ports) {
  QTableWidget* table = ui->PortTable;
  table->clearContents();
  table->setRowCount(static_cast<int>(ports.size()));
  for (int row = 0; row < table->rowCount(); ++row)
    for (int column = 0; column < table->columnCount(); ++column)
      table->setItem(row, column, new QTableWidgetItem);
  const int height = table->horizontalHeader()->height() +
                     table->verticalHeader()->defaultSectionSize() * table->rowCount() +
                     2 * table->frameWidth();
  table->setFixedHeight(height);
  table->show();
  adjustSize();
}

void TForm2::showPortProgress(int index, const PortProgress& p) {
  QTableWidget* table = ui->PortTable;
  if (index < 0 || index >= table->rowCount()) return;
  table->item(index, 0)->setText(p.port);
  table->item(index, 1)->setText(p.rate == 0 ? QString() : QString::number(p.rate));
  table->item(index, 2)->setText(p.rate == 0 ? QString() : parityWord(p.parity));
  table->item(index, 3)->setText(stateWord(p));
}

bool TForm2::readParameters() {
  setStatus(tr("Radio Found.  Checking Parameters"));
  ReadoutProgress progress;
  progress.step = [this] { step(); };
  progress.cancelled = [this] { return CancelRequested.load(); };
  const ReadoutResult result = host_.readParameters(progress);
  if (result.outcome == ReadoutResult::Outcome::Cancelled) return false;
  showReadout(result);
  return true;
}

// "Finished" only for a radio read well enough to work on; otherwise what went wrong, and
// Restart.
void TForm2::showReadout(const ReadoutResult& result) {
  const QString where = host_.portText();
  if (!result.usable()) {
    logLine("Read-out incomplete: " + readoutProblem(result, false));
    ui->Label1->setText(tr("Radio not read"));
    setStatus(readoutProblem(result, true));
    offerRestart();
    return;
  }
  if (result.unread > 0) logLine("Read-out: " + unreadText(result.unread, false));
  setStatus(tr("Radio Found. ") + where +
            (result.unread > 0 ? "  " + unreadText(result.unread, true) : QString()));
  QFont font = ui->Label1->font();
  font.setPointSize(24);
  font.setBold(true);
  ui->Label1->setFont(font);
  ui->Label1->setText(tr("Finished"));
  ui->ProgressBar1->setValue(100);
  ui->CancelButton->setText(tr("Continue"));
}

void TForm2::cancelReadout(bool headline, int waitMs) {
  // On the session's worker too: no window event runs inside the pause.
  host_.session->run([&] {
    const ExchangeScope line(port());
    closePort(port());
    if (waitMs > 0) Pause(port(), waitMs);
  });
  ui->Label3->hide();
  ui->Label2->hide();
  if (headline) ui->Label1->setText(tr("Process Canceled"));
  setStatus(tr("Process Canceled."));
  offerRestart();
}

void TForm2::reportFound(const FoundRadio& found) {
  const std::string banner = found.reply.substr(0, found.reply.find('\r'));
  host_.radioFound(found.port, QString::fromLatin1(banner));
  ui->Label3->setText(ui->Label3->text() + found.port);
  ui->Label2->setText(ui->Label2->text() + QString::number(found.rate));
  ui->Label3->show();
  ui->Label2->show();
}

// Back to the state of a first showing, for a restart from the main window.
void TForm2::Reset() {
  ui->PortProblems->hide();
  ui->PortTable->hide();
  CancelRequested = false;  // a search the user cancelled before does not stop this one
  port().clearCancel();
  ui->Label1->setText(tr("Please wait"));
  ui->Label3->setText(tr("Radio Found on "));
  ui->Label3->hide();
  ui->Label2->setText(tr("Radio Baudrate: "));
  ui->Label2->hide();
  ui->ProgressBar1->setValue(0);
  ui->CancelButton->setText(tr("Cancel"));
  setStatus(tr("QLWizard bootup"));
}

void TForm2::CloseProgram() {
  const QString state = ui->CancelButton->text();
  if (state == tr("Cancel")) {
    CancelRequested = true;
    port().cancelReads();  // a wake-up's read ends at once
  } else if (state == tr("Restart")) {
    ui->ProgressBar1->setValue(0);
    ui->CancelButton->setText(tr("Cancel"));
    ui->Label1->setText(tr("Please wait"));
    ui->Label3->setText(tr("Radio Found on "));
    ui->Label2->setText(tr("Radio Baudrate: "));
    ui->LogFileButton->hide();
    ui->PortTable->hide();
    logLine("Restarting");
    CancelRequested = false;
    done(kBootupRestart);
  } else if (state == tr("Continue")) {
    host_.showPages();
    QFont font = ui->Label1->font();
    font.setPointSize(18);
    font.setBold(false);
    ui->Label1->setFont(font);
    done(kBootupContinue);
  }
}
