// SPDX-License-Identifier: Apache-2.0
#include "RuvUruPage.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QThread>

#include "CommPort.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "RadioIdentity.h"
#include "TerminalDisplay.h"
#include "ui_RuvUru.h"

namespace {
// Win32 parity code for a ParityComboBox entry; -1 leaves the setting unchanged.
int parityFor(const QString& entry) {
  if (entry == "NOPARITY") return NOPARITY;
  if (entry == "ODDPARITY") return ODDPARITY;
  if (entry == "EVENPARITY") return EVENPARITY;
  return -1;
}

// Maps a StopBitComboBox entry to its Win32 stop-bit code, or -1 for any other text so the port's
// current value is kept. The two-bit entry is "2.0", not "2"; showFormat selects that same entry.
int stopBitsFor(const QString& entry) {
  if (entry == "1") return ONESTOPBIT;
  if (entry == "1.5") return ONE5STOPBITS;
  if (entry == "2.0") return TWOSTOPBITS;
  return -1;
}

// Trims the text and parses it as an unsigned decimal; empty, negative or non-numeric text gives
// the fallback. For example, " 19200 " gives 19200, and "" with fallback 9600 gives 9600.
uint32_t numberOr(const QString& text, uint32_t fallback) {
  bool ok = false;
  const uint32_t n = text.trimmed().toUInt(&ok);
  return ok ? n : fallback;
}

// Blocks the calling thread for the whole interval; ChangeCommPort calls it on the page's own
// thread.
void pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }
}  // namespace

// setupUi must run first: every later step, connectTerminal included, reaches the controls through
// ui. connectTerminal also creates display_, which the destructor and the option handlers use.
RuvUruPage::RuvUruPage(Session& session, QWidget* parent)
    : QWidget(parent), session_(session), ui(new Ui::RuvUruPage) {
  ui->setupUi(this);
  StatusBar2 = new PanelStatusBar(this);
  layout()->addWidget(StatusBar2);
  for (const int rate : ListedRates()) ui->BaudRateComboBox->addItem(QString::number(rate));
  ui->BaudRateComboBox->setCurrentText("9600");
  ui->DataBitComboBox->setCurrentText("8");
  ui->ParityComboBox->setCurrentText("None");
  ui->StopBitComboBox->setCurrentIndex(0);
  // The output lines start as asserted (state 1), so the first ChangeCommPort raises DTR and RTS.
  // The change counters start at zero. These dynamic properties are the page's only record of the
  // lines and counts.
  ui->DTRButton->setProperty("state", 1);
  ui->RTSButton->setProperty("state", 1);
  ui->CTSButton->setProperty("counter", 0);
  ui->DCDButton->setProperty("counter", 0);

  // activated is emitted only on a user's choice, so selecting entries in code does not reopen or
  // reconfigure the port.
  connect(ui->CommPortComboBox, &QComboBox::activated, this, [this] { ChangeCommPort(); });
  connect(ui->BaudRateComboBox, &QComboBox::activated, this, [this] { ChangeBaudRate(); });
  connect(ui->DataBitComboBox, &QComboBox::activated, this, [this] { ChangeDataBits(); });
  connect(ui->ParityComboBox, &QComboBox::activated, this, [this] { ChangeParity(); });
  connect(ui->StopBitComboBox, &QComboBox::activated, this, [this] { ChangeStopBits(); });
  connect(ui->DTRButton, &QPushButton::clicked, this, [this] { ChangeDTR(); });
  connect(ui->RTSButton, &QPushButton::clicked, this, [this] { ChangeRTS(); });
  connect(ui->CTSButton, &QPushButton::clicked, this, [this] { ClearCTS(); });
  connect(ui->DCDButton, &QPushButton::clicked, this, [this] { ClearDCD(); });
  connectTerminal();
}

// The steps run in this order for a reason. closing_ makes askOnUiThread answer Cancel instead of
// waiting on the thread being joined here. transmitRunning_ false lets transmitRepeat leave its
// loop. The transmit thread is joined before the display stops and ui is deleted.
RuvUruPage::~RuvUruPage() {
  closing_ = true;
  transmitRunning_ = false;
  if (transmitter_.joinable()) transmitter_.join();
  display_->stop();
  delete ui;
}

TerminalOptions RuvUruPage::options() const {
  return {ui->EchoCheckBox->isChecked(), ui->BinaryCheckBox->isChecked(),
          ui->HexCheckBox->isChecked(), ui->TransmitEdit->text()};
}

void RuvUruPage::setOptions(const TerminalOptions& o) {
  ui->EchoCheckBox->setChecked(o.echo);
  ui->BinaryCheckBox->setChecked(o.binary);
  ui->HexCheckBox->setChecked(o.hex);
  ui->TransmitEdit->setText(o.transmitText);
}

int RuvUruPage::portIndex() const { return ui->CommPortComboBox->currentIndex(); }
QString RuvUruPage::portText() const { return ui->CommPortComboBox->currentText(); }
void RuvUruPage::choosePort(int index) { ui->CommPortComboBox->setCurrentIndex(index); }
void RuvUruPage::showPortText(const QString& text) { ui->CommPortComboBox->setEditText(text); }
int RuvUruPage::portCount() const { return ui->CommPortComboBox->count(); }

void RuvUruPage::setPortItemText(int index, const QString& text) {
  ui->CommPortComboBox->setItemText(index, text);
}

QStringList RuvUruPage::rateList() const {
  QStringList rates;
  for (int i = 0; i < ui->BaudRateComboBox->count(); ++i)
    rates.append(ui->BaudRateComboBox->itemText(i));
  return rates;
}

// The saved values ride on the lists as tags, as the rest of the saved setup does.
void RuvUruPage::keepSavedSetup(int portIndex, uint32_t rate, int dataBits, uint8_t parity) {
  // Each value is kept as the list's "tag" property, which savedRate, savedDataBits and
  // savedParity read back.
  ui->CommPortComboBox->setProperty("tag", portIndex);
  ui->BaudRateComboBox->setProperty("tag", rate);
  ui->DataBitComboBox->setProperty("tag", dataBits);
  ui->ParityComboBox->setProperty("tag", parity);
}

// Gives 0 when no tag has been kept.
uint32_t RuvUruPage::savedRate() const { return ui->BaudRateComboBox->property("tag").toUInt(); }
int RuvUruPage::savedDataBits() const { return ui->DataBitComboBox->property("tag").toInt(); }

uint8_t RuvUruPage::savedParity() const {
  return static_cast<uint8_t>(ui->ParityComboBox->property("tag").toUInt());
}

// Returns to the first port with an empty edit text, and sets data bits back to 8 in both the tag
// and the shown entry. The rate and parity tags are left as they are.
void RuvUruPage::forgetPortChoice() {
  ui->CommPortComboBox->setCurrentIndex(0);
  ui->CommPortComboBox->setEditText("");
  ui->DataBitComboBox->setProperty("tag", 8);
  ui->DataBitComboBox->setCurrentText("8");
}

namespace {
// Shows an entry and its text without running the list's handler.
void showSetting(QComboBox* box, const QString& entry, const QString& text) {
  // The blocker silences the box until the end of this scope. When entry is not listed, findText
  // gives -1 and the box has no current item, but the edit text still shows text.
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(box->findText(entry));
  box->setEditText(text);
}
}  // namespace

void RuvUruPage::showRate(uint32_t rate) {
  const QString text = QString::number(rate);
  showSetting(ui->BaudRateComboBox, text, text);
}

void RuvUruPage::selectRate(uint32_t rate) {
  const int item = ui->BaudRateComboBox->findText(QString::number(rate));
  if (item >= 0) ui->BaudRateComboBox->setCurrentIndex(item);
}

// A stopBits of 1 selects entry "1" and any other value selects "2.0", while the edit text shows
// the number itself, so 2 shows "2". Parity codes 0 to 2 select their entry; for example, code 7
// selects nothing and shows parityText.
void RuvUruPage::showFormat(int dataBits, int stopBits, int parityCode, const QString& parityText) {
  static const char* const parityEntries[] = {"NOPARITY", "ODDPARITY", "EVENPARITY"};
  const QString bits = QString::number(dataBits);
  showSetting(ui->DataBitComboBox, bits, bits);
  showSetting(ui->StopBitComboBox, stopBits == 1 ? "1" : "2.0", QString::number(stopBits));
  const bool known = parityCode >= 0 && parityCode < 3;
  showSetting(ui->ParityComboBox, known ? parityEntries[parityCode] : "", parityText);
}

int RuvUruPage::dtrState() const { return ui->DTRButton->property("state").toInt(); }
int RuvUruPage::rtsState() const { return ui->RTSButton->property("state").toInt(); }
int RuvUruPage::ctsChanges() const { return ui->CTSButton->property("counter").toInt(); }
int RuvUruPage::dcdChanges() const { return ui->DCDButton->property("counter").toInt(); }

// The counts only go up here; they reach the status bar when showChangeCounters is called.
void RuvUruPage::countCtsRise() { ui->CTSButton->setProperty("counter", ctsChanges() + 1); }
void RuvUruPage::countDcdRise() { ui->DCDButton->setProperty("counter", dcdChanges() + 1); }

void RuvUruPage::showChangeCounters() {
  StatusBar2->setPanelText(
      5, tr("CTS Changes=%1     DCD Changes=%2").arg(ctsChanges()).arg(dcdChanges()));
}

// Writes to this page's status bar, and the signal lets the main window repeat the text in its
// own.
void RuvUruPage::setIndicator(int panel, const QString& text) {
  StatusBar2->setPanelText(panel, text);
  emit indicatorChanged(panel, text);
}

// Each step that fails is handled on its own. If open fails, the old port stays closed and the
// message is the only result. If setState fails, the error is shown and the setup carries on. If
// the thread fails to start, closing is requested.
void RuvUruPage::ChangeCommPort() {
  CommSettingsRecord& settings = session_.CommSettings();
  if (port().valid()) port().close();
  // The port name comes from the list position: index 0 gives "COM1" and index 2 gives "COM3".
  const QString name = QString("COM") + QChar('1' + ui->CommPortComboBox->currentIndex());
  pause(100);
  WriteLogFile(name.toStdString(), true);
  if (!port().open(name)) {
    QString text = tr("Error opening comm port.  Please try a different comm port.");
    if (!LastSystemError().isEmpty()) text += "\r\n\r\n" + LastSystemError();
    ShowMessage(text, tr("Comm Port Error"), MB_OK);
    return;
  }
  ui->Memo1->setFocus();
  // The session's record is reset to defaults first, so any field the lists do not set comes from
  // the defaults rather than the previous port.
  DefaultCommSettings(settings);
  settings.BaudRate = numberOr(ui->BaudRateComboBox->currentText(), 9600);
  settings.ByteSize = static_cast<uint8_t>(numberOr(ui->DataBitComboBox->currentText(), 8));
  if (int p = parityFor(ui->ParityComboBox->currentText()); p >= 0)
    settings.Parity = static_cast<uint8_t>(p);
  if (int s = stopBitsFor(ui->StopBitComboBox->currentText()); s >= 0)
    settings.StopBits = static_cast<uint8_t>(s);
  if (!port().setState(settings))
    ShowSystemError(tr("Error setting comm parameters"), tr("Comm Parameter Error"));
  port().resetReceiveBuffer();
  if (!port().startThread()) {
    ShowMessage(tr("Thread Creation Failed"), tr("Thread Error"), MB_OK);
    emit closeRequested();
    return;
  }
  pause(100);
  // The indicators follow the lines as driven; a refusal leaves them as they were.
  if (port().escapeFunction(dtrState() == 1 ? SETDTR : CLRDTR))
    setIndicator(0, dtrState() == 1 ? "DTR" : "");
  if (port().escapeFunction(rtsState() == 1 ? SETRTS : CLRRTS))
    setIndicator(2, rtsState() == 1 ? "RTS" : "");
}

void RuvUruPage::ChangeBaudRate() {
  CommSettingsRecord& settings = session_.CommSettings();
  // If the typed text matches a listed rate, the list moves to that entry.
  const int match = ui->BaudRateComboBox->findText(ui->BaudRateComboBox->currentText());
  if (match >= 0) ui->BaudRateComboBox->setCurrentIndex(match);
  // Reading the port's state first means only the rate changes. Text that is not a number sends
  // 9600.
  port().getState(settings);
  settings.BaudRate = numberOr(ui->BaudRateComboBox->currentText(), 9600);
  if (!port().setState(settings))
    ShowSystemError(tr("Error changing BaudRate"), tr("BaudRate Error"));
  ui->Memo1->setFocus();
}

void RuvUruPage::ChangeDataBits() {
  CommSettingsRecord& settings = session_.CommSettings();
  // Like ChangeBaudRate, only the byte size is changed on the state read back from the port;
  // unparsable text gives 8.
  port().getState(settings);
  settings.ByteSize = static_cast<uint8_t>(numberOr(ui->DataBitComboBox->currentText(), 8));
  if (!port().setState(settings))
    ShowSystemError(tr("Error setting Data Bits"), tr("Data Bit Error"));
  ui->Memo1->setFocus();
}

void RuvUruPage::ChangeParity() {
  CommSettingsRecord& settings = session_.CommSettings();
  port().getState(settings);
  // Any entry parityFor does not know leaves the port's parity as read.
  if (int p = parityFor(ui->ParityComboBox->currentText()); p >= 0)
    settings.Parity = static_cast<uint8_t>(p);
  if (!port().setState(settings))
    ShowSystemError(tr("Error settings Comm Parameters"), tr("Comm Parameter Error"));
  ui->Memo1->setFocus();
}

void RuvUruPage::ChangeStopBits() {
  CommSettingsRecord& settings = session_.CommSettings();
  port().getState(settings);
  if (int s = stopBitsFor(ui->StopBitComboBox->currentText()); s >= 0)
    settings.StopBits = static_cast<uint8_t>(s);
  if (!port().setState(settings))
    ShowSystemError(tr("Error setting Stop Bits"), tr("Stop Bit Error"));
  ui->Memo1->setFocus();
}

void RuvUruPage::ChangeDTR() {
  // The stored state flips before the line is driven. On a refusal the indicator keeps its old
  // text, and Cancel asks for the program to end.
  const int state = dtrState() == 1 ? 0 : 1;
  ui->DTRButton->setProperty("state", state);
  if (!port().escapeFunction(state ? SETDTR : CLRDTR)) {
    if (ShowMessage(tr("DTR Program.  Please try again."), tr("DTR Comm Problem"), MB_OKCANCEL) ==
        IDCANCEL)
      emit closeRequested();
    return;
  }
  setIndicator(0, state ? "DTR" : "");
}

void RuvUruPage::ChangeRTS() {
  // Toggles like ChangeDTR, with RTS shown on indicator panel 2.
  const int state = rtsState() == 1 ? 0 : 1;
  ui->RTSButton->setProperty("state", state);
  if (!port().escapeFunction(state ? SETRTS : CLRRTS)) {
    if (ShowMessage(tr("RTS Problem.  Please try again"), state ? tr("RTS Errpr") : tr("RTS Error"),
                    MB_OKCANCEL) == IDCANCEL)
      emit closeRequested();
    return;
  }
  setIndicator(2, state ? "RTS" : "");
}

void RuvUruPage::ClearCTS() {
  // Zeroes only the CTS count, then shows both counts again in panel 5.
  ui->CTSButton->setProperty("counter", 0);
  showChangeCounters();
}

void RuvUruPage::ClearDCD() {
  // The DCD counterpart of ClearCTS.
  ui->DCDButton->setProperty("counter", 0);
  showChangeCounters();
}
