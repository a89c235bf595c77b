// SPDX-License-Identifier: Apache-2.0
#include "CommPortSet.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Discovery.h"
#include "Exchange.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "PortChoice.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "ui_CommPortSet.h"

namespace {
// Index of AutoDetectComboBox that means auto-detect is on; every other index is the manual check.
constexpr int kAutoDetectTrue = 1;
constexpr int kPortSettleMs = 100;

// Stops the port's reads, closes it and then waits kPortSettleMs before the next open or status
// change.
void closePort(CommPort& port) {
  port.signalStop();
  port.close();
  Pause(port, kPortSettleMs);
}
}  // namespace

TCommPortSet::TCommPortSet(CommPortSetHost host, QWidget* parent)
    : QDialog(parent), ui(new Ui::TCommPortSet), host_(std::move(host)) {
  ui->setupUi(this);
  // The rate box offers only the listed rates; if 9600 is not among them, findText returns -1 and
  // the box starts with no selection.
  for (const int rate : ListedRates()) ui->BaudrateComboBox->addItem(QString::number(rate));
  ui->BaudrateComboBox->setCurrentIndex(ui->BaudrateComboBox->findText("9600"));
  StatusBar1 = ui->StatusBar1;
  StatusBar1->setPanelCount(1);
  setStatus(tr("Select Settings"));
  connect(ui->AutoDetectComboBox, &QComboBox::activated, this, [this] { ChangeBootup(); });
  connect(ui->OKButton, &QPushButton::clicked, this, [this] { CheckForRadio(); });
  connect(ui->CancelButton, &QPushButton::clicked, this, [this] { CloseForm(); });
}

TCommPortSet::~TCommPortSet() { delete ui; }

void TCommPortSet::setStatus(const QString& text) { StatusBar1->setPanelText(0, text); }

int TCommPortSet::Open() {
  // A radio other than the Standard variant has a fixed line: 38400, 8 data bits and the first
  // parity and stop-bit entries are forced before the window opens.
  fixedLine_ = CurrentRadioVariant() != RadioVariant::Standard;
  if (fixedLine_) {
    ui->BaudrateComboBox->setCurrentText("38400");
    ui->DataBitsComboBox->setCurrentText("8");
    ui->ParityComboBox->setCurrentIndex(0);
    ui->StopBitsComboBox->setCurrentIndex(0);
  }
  // Sets which boxes are enabled before exec, so the opening state matches the Auto Detect choice.
  ChangeBootup();
  return exec();
}

void TCommPortSet::ChangeBootup() {
  // Manual mode enables the port box; the four line boxes also need the line not to be fixed.
  const bool manual = ui->AutoDetectComboBox->currentIndex() != kAutoDetectTrue;
  ui->CommPortComboBox->setEnabled(manual);
  // A variant radio's fixed settings stay locked whatever Auto Detect says.
  for (QComboBox* box :
       {ui->BaudrateComboBox, ui->DataBitsComboBox, ui->ParityComboBox, ui->StopBitsComboBox})
    box->setEnabled(manual && !fixedLine_);
}

void TCommPortSet::CloseForm() { reject(); }

void TCommPortSet::CheckForRadio() {
  // While another exchange holds the port, OK does nothing.
  if (ExchangeBusy(port())) return;
  // A search the user cancelled before ended there: this check is a new request to the radio.
  port().clearCancel();
  if (!host_.loadSetup()) {
    if (Prefs.ErrorLevel > 0)
      ShowMessage(tr("Error reading ini file.  Using factory settings"), tr("INI error"), MB_OK);
    // Without a readable setup the session's settings start over from an empty record with
    // DCBlength 0.
    host_.session->CommSettings() = CommSettingsRecord{};
    host_.session->CommSettings().DCBlength = 0;
  }
  if (port().valid()) closePort(port());
  host_.hideApplyButtons();

  // Auto-detect hides this window and leaves the whole search to the host; its answer alone
  // decides accept or reject.
  if (ui->AutoDetectComboBox->currentIndex() == kAutoDetectTrue) {
    hide();
    if (host_.autoDetect())
      accept();
    else
      reject();
    return;
  }
  // OK stays disabled for the whole blocking check, so it cannot start a second one.
  ui->OKButton->setEnabled(false);
  setStatus(tr("Checking For Radio"));
  checkPort();
  ui->OKButton->setEnabled(true);
}

void TCommPortSet::checkPort() {
  const PortChoice choice =
      PortChoiceFrom(ui->CommPortComboBox->currentText(), ui->BaudrateComboBox->currentText(),
                     ui->DataBitsComboBox->currentText(), ui->ParityComboBox->currentIndex(),
                     ui->StopBitsComboBox->currentIndex());
  CommSettingsRecord& settings = host_.session->CommSettings();
  if (!port().open(choice.port)) {
    ShowSystemError(tr("%1 could not be opened.").arg(choice.port), tr("Comm Error"));
    ShowMessage(tr("Serial Port Communication Error.  Please try a different comm port."),
                tr("Comm Error"), MB_OK);
    setStatus(tr("Please try a different Comm Port"));
    return;
  }
  // A failed getState is only reported: the defaults and the chosen values below overwrite the
  // settings either way.
  if (!port().getState(settings))
    ShowMessage(tr("Error Getting Comm Setting"), tr("hComm Error"), MB_OK);
  DefaultCommSettings(settings);
  settings.fRtsControl = 1;  // enabled
  settings.BaudRate = choice.rate;
  settings.ByteSize = choice.dataBits;
  settings.Parity = choice.parity;
  settings.StopBits = choice.stopBits;
  // A fixed line turns off CTS and DSR flow control and DSR sensitivity.
  if (fixedLine_) {
    settings.fOutxCtsFlow = 0;
    settings.fOutxDsrFlow = 0;
    settings.fDsrSensitivity = 0;
  }

  const std::string reply = WakeRadio(port(), WakeProfile::Dialog, PreferredExchange());
  // Only a reply containing "Error" counts as a radio; any other reply, an empty one included,
  // ends the check here.
  if (reply.find("Error") == std::string::npos) {
    // The port stays open until the next check, restart or connection closes it.
    port().signalStop();
    setStatus(tr("No Radio Found"));
    return;
  }
  setStatus(tr("Radio Found.  Checking Parameters"));
  WriteLogFile("The Radio Banner is:" + reply, true);
  WriteLogFile(QString("Radio found on %1 at %2 with %3 and %4 data bits")
                   .arg(choice.port)
                   .arg(settings.BaudRate)
                   .arg(ParityText(settings.Parity))
                   .arg(settings.ByteSize)
                   .toStdString(),
               true);
  // The banner is the reply up to its first CR, or the whole reply when it has none.
  host_.radioFound(choice.port, QString::fromLatin1(reply.substr(0, reply.find('\r'))));
  host_.enableParameters();

  // A read-out that is not usable closes the port again, settle pause included, and leaves the
  // window open for another try.
  if (!host_.readParameters(ReadoutProgress{}).usable()) {
    closePort(port());
    setStatus(tr("Error.  Try Again."));
    return;
  }
  host_.connected();
  accept();
}
