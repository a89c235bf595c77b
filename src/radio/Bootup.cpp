#include "Bootup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RuvUruPage.h"
#include "ui_Bootup.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
constexpr int kRateSteps = 10;  // the items of the terminal's rate list, tried after the first
constexpr int kModemLineSettleMs = 250;


void logLine(const QString& text) { WriteLogFile(text.toStdString(), true); }
void logPiece(const QString& text) { WriteLogFile(text.toStdString(), false); }

QString portName(QChar digit) { return QString("COM") + digit; }

bool variantRadio() { return CurrentRadioVariant() != RadioVariant::Standard; }

const char* parityText(uint8_t code) {
  switch (code) {
    case NOPARITY: return "no parity";
    case ODDPARITY: return "odd parity";
    default: return "even parity";
  }
}

// The variant radios listen at fixed settings whatever the scan step names.
void useVariantSettings() {
  CommSettings.BaudRate = 38400;
  CommSettings.ByteSize = 8;
  CommSettings.Parity = NOPARITY;
  CommSettings.StopBits = ONESTOPBIT;
  CommSettings.fOutxCtsFlow = 0;
  CommSettings.fOutxDsrFlow = 0;
  CommSettings.fDsrSensitivity = 0;
}

void readPortSettings() {
  if (!GetCommState(CommSettings)) ShowMessage("Error Getting Comm Setting", "hComm Error", MB_OK);
}

void closePort() {
  SignalCommStopEvent();
  CloseCommPort();
}
}  // namespace

TForm2::TForm2(TForm1* mainWindow, QWidget* parent)
    : QDialog(parent), ui(new Ui::TForm2), main_(mainWindow) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  ui->StatusBar1->setPanelCount(1);
  ui->StatusBar1->setPanelText(0, "QLWizard bootup");
  connect(ui->CancelButton, &QPushButton::clicked, this, [this] { CloseProgram(); });
  connect(ui->LogFileButton, &QPushButton::clicked, this, [] { ViewLogFile(); });
}

TForm2::~TForm2() { delete ui; }

QComboBox* TForm2::portBox() const { return main_->RuvUru->ui->CommPortComboBox; }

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
  ui->CancelButton->setText("Restart");
  ui->LogFileButton->show();
}

void TForm2::SetupBar() {
  QString ports;
  const bool loaded = main_->LoadSetup();
  if (!loaded) {
    if (Prefs.ErrorLevel > 0)
      ShowMessage("Error reading ini file.  Using factory settings", "INI error", MB_OK);
    CommSettings = CommSettingsRecord{};
    CommSettings.DCBlength = 0;
  }
  // The saved port ("COMn") is tried first.
  const QString current = portBox()->currentText();
  if (current.size() >= 4 && current[3] >= '1' && current[3] <= '9') ports = current[3];

  step();
  QCoreApplication::processEvents();
  setStatus("Checking Comm Ports");
  if (CancelRequested) return done(kBootupCancel);
  ports = BuildPortList(ports, loaded);
  LogPortList(ports);
  step();
  if (ports.isEmpty()) return offerRestart();

  QCoreApplication::processEvents();
  if (CancelRequested) return done(kBootupCancel);
  ports = CheckModemLines(ports);
  LogPortList(ports);
  step();
  if (ports.isEmpty()) return offerRestart();

  QCoreApplication::processEvents();
  if (CancelRequested) {
    if (CommHandleValid()) closePort();
    return done(kBootupCancel);
  }
  const int savedBits = main_->RuvUru->ui->DataBitComboBox->property("tag").toInt();
  if (ScanBaudRates(ports, savedBits)) {
    if (!readParameters()) cancelReadout(false, 100);
    return;
  }
  // The other word length: a radio at 7 data bits is found only here.
  if (ScanBaudRates(ports, savedBits == 8 ? 7 : 8)) {
    if (!readParameters()) cancelReadout(true, 0);
    return;
  }
  setStatus("Radio not Found.");
  offerRestart();
}

bool TForm2::readParameters() {
  setStatus("Radio Found.  Checking Parameters");
  ReadoutProgress progress;
  progress.step = [this] { step(); };
  progress.cancelled = [this] { return CancelRequested; };
  const ReadoutResult result = main_->ReadRadioParameters(progress);
  if (result.outcome == ReadoutResult::Outcome::Cancelled) return false;
  showReadout(result);
  return true;
}

// "Finished" only for a radio read well enough to work on; otherwise what went wrong, and
// Restart.
void TForm2::showReadout(const ReadoutResult& result) {
  const QString port = main_->ui->StaticTextCommPort->text();
  const QString unread =
      result.unread == 1 ? "1 parameter could not be read."
                         : QString("%1 parameters could not be read.").arg(result.unread);
  if (!result.usable()) {
    const QString why = result.outcome == ReadoutResult::Outcome::Silent
                            ? "The radio stopped answering. "
                        : !result.identityKnown ? "The radio did not say which model it is. "
                                                : QString();
    logLine("Read-out incomplete: " + why + unread);
    ui->Label1->setText("Radio not read");
    setStatus(why + unread);
    offerRestart();
    return;
  }
  if (result.unread > 0) logLine("Read-out: " + unread);
  setStatus("Radio Found. " + port + (result.unread > 0 ? "  " + unread : QString()));
  QFont font = ui->Label1->font();
  font.setPointSize(24);
  font.setBold(true);
  ui->Label1->setFont(font);
  ui->Label1->setText("Finished");
  ui->ProgressBar1->setValue(100);
  ui->CancelButton->setText("Continue");
}

void TForm2::cancelReadout(bool headline, int waitMs) {
  closePort();
  if (waitMs > 0) Pause(waitMs);
  ui->Label3->hide();
  ui->Label2->hide();
  if (headline) ui->Label1->setText("Process Canceled");
  setStatus("Process Canceled.");
  offerRestart();
}

QString TForm2::BuildPortList(QString list, bool setupLoaded) {
  QComboBox* ports = portBox();
  for (int n = 1; n <= 9; ++n) {
    const QChar digit('0' + n);
    const QString name = portName(digit);
    if (!OpenCommPort(name)) {
      ports->setItemText(n - 1, name + "-N/A");
      logLine(name + "-N/A");
      // A saved port that is gone is not tried first.
      if (!list.isEmpty() && list[0] == digit) list.remove(0, 1);
      continue;
    }
    if (!setupLoaded) {
      // No saved setup: this port's factory settings become the saved ones at once.
      readPortSettings();
      DefaultCommSettings(CommSettings);
      main_->ui->SaveSettings->trigger();
      ports->setCurrentIndex(0);
      ports->setEditText("");
      QComboBox* bits = main_->RuvUru->ui->DataBitComboBox;
      bits->setProperty("tag", 8);
      bits->setCurrentText("8");
      setupLoaded = true;
    }
    SetCommState(CommSettings);
    ports->setItemText(n - 1, name + "-OK");
    CloseCommPort();
    if (list.isEmpty() || list[0] != digit) list += digit;
    logLine(name + "-OK");
  }
  return list;
}

QString TForm2::CheckModemLines(QString list) {
  logLine("Checking for DSR and CTS");
  const bool exempt = variantRadio();
  const bool filter = main_->ui->CommBootup->isChecked();
  qsizetype i = 0;
  while (i < list.size()) {
    const QString name = portName(list[i]);
    if (!OpenCommPort(name)) {
      ++i;
      continue;
    }
    GetCommState(CommSettings);
    DefaultCommSettings(CommSettings);
    SetCommState(CommSettings);
    Pause(kModemLineSettleMs);
    uint32_t status = 0;
    if (GetCommModemStatus(status)) {
      logPiece("DSR on Comm Port " + name);
      bool keep = (status & MS_DSR_ON) || exempt;
      if (keep) {
        logLine(" is asserted.");
        logPiece("CTS on Comm Port " + name);
        keep = (status & MS_CTS_ON) || exempt;
        logLine(keep ? " is asserted." : " is not asserted.");
      } else {
        logLine(" is not asserted.");
      }
      if (!keep && filter) list.remove(i--, 1);
    }
    ++i;
    CloseCommPort();
  }
  return list;
}

void TForm2::LogPortList(const QString& list) {
  QString text = "Current Comm Port List is ";
  for (qsizetype i = 0; i < list.size(); ++i) {
    text += list[i];
    text += i + 1 < list.size() ? ", " : ".";
    step();
  }
  logLine(text);
}

bool TForm2::ScanBaudRates(const QString& list, int dataBits) {
  setStatus("Checking Baud Rates");
  for (QChar digit : list) {
    ResetReceiveBuffer();
    const QString name = portName(digit);
    if (!OpenCommPort(name)) continue;
    if (scanPort(name, dataBits)) return true;
    if (CancelRequested) return false;  // the port is already closed
    logLine(QString("No baudrate found for %1 with %2 data bits.").arg(name).arg(dataBits));
    closePort();
  }
  return false;
}

// The rate steps on the open port: the saved rate (or 9600) first, then every rate of the list.
bool TForm2::scanPort(const QString& name, int dataBits) {
  readPortSettings();
  DefaultCommSettings(CommSettings);
  if (!StartCommThread()) {
    ShowMessage("Thread Creation Failed", "Thread Error", MB_OK);
    CloseCommPort();
    CancelRequested = true;  // the program ends: nothing more is tried
    main_->close();
    done(kBootupCancel);
    return false;
  }
  QComboBox* rates = main_->RuvUru->ui->BaudRateComboBox;
  CommSettings.ByteSize = static_cast<uint8_t>(dataBits);
  if (const uint32_t saved = rates->property("tag").toUInt(); saved != 0)
    CommSettings.BaudRate = saved;
  // Applied in any case, so the first step runs at the data bits it names.
  SetCommState(CommSettings);
  for (int next = 0;; ++next) {
    if (tryRate(name)) return true;
    if (CancelRequested) return false;
    step();
    if (next == kRateSteps) return false;
    rates->setCurrentIndex(next);
    bool isNumber = false;
    const uint32_t rate = rates->currentText().toUInt(&isNumber);
    CommSettings.BaudRate = isNumber ? rate : 9600;
    SetCommState(CommSettings);
  }
}

// One rate step: parity none, then even. False also when cancelled (the port is then closed).
bool TForm2::tryRate(const QString& name) {
  for (uint8_t parity : {NOPARITY, EVENPARITY}) {
    if (CancelRequested) {
      closePort();
      return false;
    }
    if (variantRadio())
      useVariantSettings();
    else
      CommSettings.Parity = parity;
    const std::string reply = WakeRadio(WakeProfile::Scan, [this] { return CancelRequested; });
    if (reply.find("Error") != std::string::npos) {
      reportFound(name, reply);
      return true;
    }
  }
  return false;
}

void TForm2::reportFound(const QString& name, const std::string& reply) {
  WriteLogFile("The Radio Banner is :" + reply, true);
  const std::string banner = reply.substr(0, reply.find('\r'));
  main_->StatusBar1->setPanelText(5, QString::fromLatin1(banner));
  const QString rate = QString::number(CommSettings.BaudRate);
  logPiece("Radio found on ");
  logPiece(name);
  logPiece(" at ");
  logPiece(rate);
  logPiece(" with ");
  logPiece(parityText(CommSettings.Parity));
  logPiece(" and ");
  logPiece(QString::number(CommSettings.ByteSize));
  logLine(" data bits");
  portBox()->setEditText(name);
  ui->Label3->setText(ui->Label3->text() + name);
  ui->Label2->setText(ui->Label2->text() + rate);
  ui->Label3->show();
  ui->Label2->show();
}

// Back to the state of a first showing, for a restart from the main window.
void TForm2::Reset() {
  ui->Label1->setText("Please wait");
  ui->Label3->setText("Radio Found on ");
  ui->Label3->hide();
  ui->Label2->setText("Radio Baudrate: ");
  ui->Label2->hide();
  ui->ProgressBar1->setValue(0);
  ui->CancelButton->setText("Cancel");
  setStatus("QLWizard bootup");
}

void TForm2::CloseProgram() {
  const QString state = ui->CancelButton->text();
  if (state == "Cancel") {
    CancelRequested = true;
  } else if (state == "Restart") {
    ui->ProgressBar1->setValue(0);
    ui->CancelButton->setText("Cancel");
    ui->Label1->setText("Please wait");
    ui->Label3->setText("Radio Found on ");
    ui->Label2->setText("Radio Baudrate: ");
    ui->LogFileButton->hide();
    logLine("Restarting");
    CancelRequested = false;
    done(kBootupRestart);
  } else if (state == "Continue") {
    main_->ui->GroupBox1->show();
    main_->ui->StaticText10->setText("");
    main_->ui->PageControl1->show();
    QFont font = ui->Label1->font();
    font.setPointSize(18);
    font.setBold(false);
    ui->Label1->setFont(font);
    done(kBootupContinue);
  }
}
