// The parameter read-out: every query in order, decoded onto the parameter controls. Each
// control is given the radio's value twice: as its confirmed value and as what it shows.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <initializer_list>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "ReadoutDecoding.h"
#include "RssiScale.h"
#include "RuvUruPage.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
// Delays in checkCts: kCtsSettleMs follows the "wb1" switch and the RTS drop, and kCtsRestoreMs
// follows the carriage return. Both block the thread.
constexpr int kCtsSettleMs = 100;
constexpr int kCtsRestoreMs = 50;

QString Text(std::string_view s) {
  // Built from pointer and size, since a string_view need not end in a null.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// A reply counts as an error only when it equals kErrorReply exactly.
bool IsError(const std::string& value) { return value == kErrorReply; }

QStringList TextList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << QString::fromStdString(item);
  return list;
}

// A selection made here is the radio's value, not a user's change: the combo's change
// handlers are not run for it.
void SelectItem(QComboBox* box, int item) {
  // The blocker lasts to the end of the function, so the index change emits no signals.
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(item);
}
void SetItem(QComboBox* box, int item) {
  // The value is confirmed before it is shown, so both hold the same index.
  SetConfirmed(box, item);
  SelectItem(box, item);
}
// When a reply matched no choice, the value confirmed earlier is what gets shown.
void ShowConfirmedItem(QComboBox* box) { SelectItem(box, Confirmed(box)); }
// For a parameter this radio lacks or did not answer, what the combo shows becomes confirmed, so
// shown and confirmed agree.
void ConfirmShownItem(QComboBox* box) { SetConfirmed(box, box->currentIndex()); }
void ReplaceItems(QComboBox* box, const QStringList& items) {
  // Signals stay blocked across the clear, the refill and the reselection of the confirmed item,
  // so the in-between -1 index reaches no handler.
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(Confirmed(box));
}

void SetPosition(QSlider* bar, int value) {
  SetConfirmed(bar, value);
  bar->setValue(value);
}
// The up-down and its edit get the same number, and the up-down holds the confirmed value.
void SetNumber(QSpinBox* upDown, QLineEdit* edit, int value) {
  SetConfirmed(upDown, value);
  upDown->setValue(value);
  edit->setText(QString::number(value));
}

void SetShown(bool shown, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) w->setVisible(shown);
}
void SetEnabled(bool enabled, std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets) w->setEnabled(enabled);
}

// Exactly the buttons whose flag is set are checked (both may be off, so the group's
// exclusiveness is lifted while they are set).
void SetChoiceButtons(std::initializer_list<std::pair<QRadioButton*, int>> buttons) {
  // While a button is exclusive, the checked one cannot be unchecked. Lifting exclusiveness first
  // lets every flag, even all 0, take effect.
  for (auto [button, flag] : buttons) button->setAutoExclusive(false);
  for (auto [button, flag] : buttons) {
    button->setChecked(flag == 1);
    SetConfirmed(button, flag);
  }
  for (auto [button, flag] : buttons) button->setAutoExclusive(true);
}

// A terminal combo shows the read-out's text; its list entry of the same meaning is selected
// underneath, so the terminal's handlers take the right setting from it.
void ShowTerminalSetting(QComboBox* box, const QString& entry, const QString& text) {
  const QSignalBlocker quiet(box);
  // The entry's index is set first, then the edit text is overwritten. findText gives -1 when no
  // entry matches.
  box->setCurrentIndex(box->findText(entry));
  box->setEditText(text);
}

void Pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

RSSICalibration CalibrationFor(int model) {
  // Models 420 and 6350 have their own calibration, and every other model, 6310 included, uses the
  // 6310 one.
  if (model == 420) return Prefs.Calibration420;
  if (model == 6350) return Prefs.Calibration6350;
  return Prefs.Calibration6310;
}

class ParameterReadout {
 public:
  ParameterReadout(TForm1& form, const ReadoutProgress& progress)
      : form_(form), ui_(*form.ui), progress_(progress) {}

  bool run() {
    // The order matters. Identity gives RadioModel and RadioFamily for every later step, and the
    // unit type is needed by the DCD and packet steps. The hop duration must be set before the
    // transmit delay text is computed.
    prepare();
    readIdentity();
    readModes();
    // Each group ends with one progress step and the cancel check.
    if (!readUnitType() || !readDcdRouterAndKey() || !readNetworkNumbersAndPower() ||
        !readRoamingAndRange() || !readFrequencyAndHop() || !readPacketSizes() ||
        !readRetriesAndDelay() || !readBaseSlotAndArq() || !readBannerAndEscape() ||
        !readSerialNumberAndProtocol())
      return false;
    readCharacterFormat();
    // Applied after readCharacterFormat, so the PC port takes the radio's data bits, parity and
    // stop bits.
    SetCommState(CommSettings);
    if (CurrentRadioVariant() == RadioVariant::Standard) checkCts();
    complete();
    return true;
  }

 private:
  // One step of the progress bar; false when the user cancelled meanwhile.
  bool advance() {
    // The bar moves even on the step in which the user cancels.
    progress_.step();
    return !progress_.cancelled();
  }
  // The unit type is kept as BasePanel's confirmed value. It is meaningful only after
  // readUnitType.
  int unitType() const { return Confirmed(ui_.BasePanel); }
  // Optional parameters need FullShow 2 or higher, and base DCD needs 3.
  bool optionalShown() const { return Prefs.FullShow >= 2; }
  double hopFactor() const { return HopDurationFactor(RadioModel); }

  // An off/on parameter ("00"/"01") on an optional combo box; an "Error" reply leaves it as it
  // was.
  void readOffOn(const char* query, QComboBox* box, QLabel* label) {
    const std::string reply = SendCommand(query);
    if (IsError(reply)) return;
    // "00" gives item 0 and "01" gives item 1. Any other reply leaves the confirmed value as it
    // was.
    if (auto v = ChoiceOf(reply, {"00", "01"})) SetConfirmed(box, *v);
    ShowConfirmedItem(box);
    SetShown(optionalShown(), {box, label});
  }

  void prepare() {
    // The default format list is used unless "qp?" answers, in which case
    // readSerialNumberAndProtocol swaps in the other one.
    serialFormats_ = TextList(SerialFormatTexts(false));
    const QString rate = QString::number(CommSettings.BaudRate);
    SetConfirmed(ui_.BaudrateComboBox2, static_cast<int>(CommSettings.BaudRate));
    // The rate is confirmed as a number but selected by text. For example, 9600 selects the entry
    // "9600", or -1 when there is none.
    SelectItem(ui_.BaudrateComboBox2, ui_.BaudrateComboBox2->findText(rate));
    ShowTerminalSetting(form_.RuvUru->ui->BaudRateComboBox, rate, rate);
    // The port name starts the text, and readCharacterFormat later appends the format suffix.
    ui_.StaticTextCommPort->setText(form_.RuvUru->ui->CommPortComboBox->currentText());
  }

  void readIdentity() {
    const std::string code = SendCommand("zn?");
    // An error reply keeps the model and family from before.
    if (!IsError(code)) {
      const RadioIdentity id = IdentityFromModelCode(HexValue(code));
      RadioModel = id.model;
      RadioFamily = id.family;
    }
    const std::string identification = SendCommand("zi?");
    // The identification reply refines the model only when the model code gave 6310.
    if (RadioModel == 6310) {
      if (auto model = ModelFromIdentification(identification)) RadioModel = *model;
    }
    // Set before "pw?" is read, so the base slot position is not held to a maximum left over from
    // an earlier model.
    ui_.BaseSlotTrackBar->setMaximum(BaseSlotMaximum(RadioModel));
    const RSSICalibration calibration = CalibrationFor(RadioModel);
    RSSICeiling = calibration.ceiling;
    RSSIFloor = calibration.floor;
    WriteLogFile("Radio Type is:" + std::to_string(RadioModel), true);
    // Status panel 5 is left alone when it already contains "KRX". Otherwise it shows the
    // identification, or nothing for a 6310.
    if (!form_.StatusBar1->panelText(5).contains("KRX"))
      form_.StatusBar1->setPanelText(
          5, RadioModel == 6310 ? QString() : QString::fromStdString(identification));
    RSSIScale = RssiScaleFor(RSSICeiling, RSSIFloor);
    WriteLogFile("The scaler is:" + FormatShortest(RSSIScale), true);
  }

  // Access mode on family 2, protocol mode otherwise.
  void readModes() {
    if (RadioFamily == 2) {
      const std::string access = SendCommand("wa?");
      // An error leaves both mode combos and everything after this point as they were.
      if (IsError(access)) return;
      SetShown(false, {ui_.ProtocolModeComboBox, ui_.ProtocolModeLabel});
      SetShown(true, {ui_.AccessModeComboBox, ui_.AccessModeLabel});
      SetItem(ui_.AccessModeComboBox, HexValue(access));
      // Protocol mode and redundant transmit do not exist on family 2, so they are confirmed as
      // shown.
      ConfirmShownItem(ui_.ProtocolModeComboBox);
      ConfirmShownItem(ui_.ReduntantTransmitComboBox);
      SetEnabled(true, {ui_.PPRadioButton, ui_.PMRadioButton});
      ReplaceItems(ui_.SerialPortSettingsComboBox, serialFormats_);
      // readPacketSizes hides these again on the base side.
      SetShown(true, {ui_.MaximumPacketEdit, ui_.MaximumPacketLabel, ui_.MaximumPacketUpDown});
      return;
    }
    ConfirmShownItem(ui_.AccessModeComboBox);
    const std::string mode = SendCommand("sp?");
    if (IsError(mode)) return;
    SetShown(true, {ui_.ProtocolModeComboBox, ui_.ProtocolModeLabel});
    SetShown(false, {ui_.AccessModeComboBox, ui_.AccessModeLabel});
    SetItem(ui_.ProtocolModeComboBox, ProtocolModeItem(mode));
    SetEnabled(HexValue(mode) == 0,
               {ui_.TransmitDelayTrackBar, ui_.MinimumPacketUpDown, ui_.MinimumPacketEdit});
    // The protocol mode combo is shown above and then re-evaluated. It stays only with FullShow 2
    // or more, Transparent protocol and family 1.
    const bool shown = optionalShown() && !ui_.ModbusRadioButton->isChecked() &&
                       !ui_.DNP3RadioButton->isChecked() && RadioFamily == 1;
    SetShown(shown, {ui_.ProtocolModeComboBox, ui_.ProtocolModeLabel});
  }

  bool readUnitType() {
    const std::string value = SendCommand("wb?");
    if (!IsError(value)) showUnitType(value);
    // The progress step comes even after an error reply.
    return advance();
  }

  void showUnitType(const std::string& value) {
    // The captions are reset on every read, and complete renames them for Repeater Mode.
    ui_.BasePanel->setText("BASE");
    ui_.RemotePanel->setText("REMOTE");
    if (RadioFamily == 1) {
      ui_.PPRadioButton->setText("Point-Point");
      ui_.PMRadioButton->setText("Point-MultiPoint");
    } else {
      ui_.PPRadioButton->setText("Standard Mode");
      ui_.PMRadioButton->setText("Repeater Mode");
      // Family 2 starts in Standard Mode. A unit type of 2 or more switches to Repeater Mode
      // below.
      SetChoiceButtons({{ui_.PPRadioButton, 1}, {ui_.PMRadioButton, 0}});
    }
    const std::optional<int> unit = UnitTypeFromReply(value);
    // An unparsed reply leaves the panels, names and titles as they were, apart from the captions
    // reset above.
    if (!unit) return;
    SetConfirmed(ui_.BasePanel, *unit);
    const bool base = IsBaseSide(*unit);
    (base ? ui_.BasePanel : ui_.RemotePanel)->setFrameShadow(QFrame::Sunken);
    (base ? ui_.RemotePanel : ui_.BasePanel)->setFrameShadow(QFrame::Raised);
    ui_.StaticTextRemote->setText(Text(UnitTypeName(*unit)));
    ui_.StaticText8->setText(Text(UnitTypeTitle(*unit)));
    // The base side can edit the base slot and number of remotes, and the remote side can edit the
    // other five.
    SetEnabled(base, {ui_.BaseSlotTrackBar, ui_.NumberofRemotesComboBox});
    SetEnabled(!base, {ui_.RoamingModeComboBox, ui_.TransmitDelayTrackBar, ui_.MinimumPacketUpDown,
                       ui_.MinimumPacketEdit, ui_.RangeComboBox});
    if (*unit >= 2) SetChoiceButtons({{ui_.PPRadioButton, 0}, {ui_.PMRadioButton, 1}});
  }

  bool readDcdRouterAndKey() {
    const std::string dcd = SendCommand("ww?");
    if (IsError(dcd)) {
      // The radio has no base DCD mode: confirmed -1, so neither the panels nor apply offer it.
      SetItem(ui_.BaseDCDComboBox, -1);
      SetShown(false, {ui_.BaseDCDComboBox, ui_.BaseDCDLabel});
    } else {
      if (auto v = ChoiceOf(dcd, {"00", "01"})) SetConfirmed(ui_.BaseDCDComboBox, *v);
      ShowConfirmedItem(ui_.BaseDCDComboBox);
      // Needs FullShow 3 or more and a base-side unit type, which is why the unit type is read
      // first.
      SetShown(Prefs.FullShow >= 3 && IsBaseSide(unitType()),
               {ui_.BaseDCDComboBox, ui_.BaseDCDLabel});
    }
    // On family 2 the router buttons come from the unit type, so "wd?" and "wu?" are not asked.
    if (RadioFamily != 2) readRouterMode();
    const std::string key = SendCommand("wl?");
    if (!IsError(key)) {
      SetNumber(ui_.NetworkKeyUpDown, ui_.NetworkKeyEdit, HexValue(key));
      SetShown(optionalShown(), {ui_.NetworkKeyEdit, ui_.NetworkKeyUpDown, ui_.NetworkKeyLabel});
    }
    return advance();
  }

  void readRouterMode() {
    const std::string router = SendCommand("wd?");
    // Both replies are needed. Either error leaves the buttons as they were.
    if (IsError(router)) return;
    const std::string flag = SendCommand("wu?");
    if (IsError(flag)) return;
    const RouterFlags f = RouterModeFromReplies(router, flag);
    SetChoiceButtons({{ui_.PPRadioButton, f.pointPoint}, {ui_.PMRadioButton, f.pointMultiPoint}});
  }

  bool readNetworkNumbersAndPower() {
    const std::string network = SendCommand("wn?");
    if (!IsError(network)) {
      QStringList numbers;
      // Both network combos get 0 up to count minus 1. For example, a count of 4 gives "0" to "3".
      for (int i = 0; i < NetworkNumberCount(RadioModel); ++i) numbers << QString::number(i);
      ReplaceItems(ui_.NetworkNumberComboBox, numbers);
      ReplaceItems(ui_.RepeaterNetworkComboBox, numbers);
      SetItem(ui_.NetworkNumberComboBox, HexValue(network));
    }
    // A repeater network is read only on family 2. Elsewhere it is confirmed as shown.
    if (RadioFamily == 2) {
      const std::string repeater = SendCommand("wo?");
      if (!IsError(repeater)) SetItem(ui_.RepeaterNetworkComboBox, HexValue(repeater));
    } else {
      ConfirmShownItem(ui_.RepeaterNetworkComboBox);
    }
    const std::string power = SendCommand("wp?");
    if (!IsError(power)) {
      ReplaceItems(ui_.PowerComboBox, TextList(PowerItems(RadioModel)));
      // A reply outside "00" to "03" keeps the item ReplaceItems reselected, which then becomes
      // confirmed.
      if (auto item = ChoiceOf(power, {"00", "01", "02", "03"}))
        SelectItem(ui_.PowerComboBox, *item);
      ConfirmShownItem(ui_.PowerComboBox);
    }
    return advance();
  }

  bool readRoamingAndRange() {
    readOffOn("wg?", ui_.RoamingModeComboBox, ui_.RoamingModeLabel);
    // Range is read only on the 6310. Other models hide it, its radio button included, and confirm
    // what is shown.
    if (RadioModel == 6310) {
      const std::string distance = SendCommand("dx?");
      if (!IsError(distance)) {
        if (auto item = RangeItem(HexValue(distance))) SetItem(ui_.RangeComboBox, *item);
        SetShown(optionalShown(), {ui_.RangeComboBox, ui_.RangeLabel});
      }
    } else {
      SetShown(false, {ui_.RangeRadioButton, ui_.RangeComboBox, ui_.RangeLabel});
      ConfirmShownItem(ui_.RangeComboBox);
    }
    return advance();
  }

  bool readFrequencyAndHop() {
    // The list depends on the model and is refilled even when "pe?" fails.
    ReplaceItems(ui_.FrequencyComboBox, TextList(FrequencyItems(RadioModel)));
    SetShown(true, {ui_.FrequencyComboBox, ui_.FrequencyLabel});
    const std::string band = SendCommand("pe?");
    if (!IsError(band)) {
      if (auto item = FrequencyItem(RadioModel, HexValue(band)))
        SetItem(ui_.FrequencyComboBox, *item);
    }
    const std::string hop = SendCommand("ph?");
    if (!IsError(hop)) {
      // The minimum is set before the position, so the new range applies to it.
      ui_.HopDurationTrackBar->setMinimum(HopDurationMinimum(RadioModel));
      SetPosition(ui_.HopDurationTrackBar, HexValue(hop, kDefaultHopDuration));
      // The edit shows position times hopFactor to two decimals. For example, position 10 with a
      // factor of 0.5 shows "5.00".
      ui_.HopDurationEdit->setText(QString::fromStdString(
          FormatTwoDecimals(ui_.HopDurationTrackBar->value() * hopFactor())));
    }
    return advance();
  }

  bool readPacketSizes() {
    const std::string remotes = SendCommand("pn?");
    if (!IsError(remotes)) {
      SetItem(ui_.NumberofRemotesComboBox, HexValue(remotes));
      SetShown(optionalShown(), {ui_.NumberofRemotesComboBox, ui_.NumberofRemotesLabel});
    }
    const std::string maximum = SendCommand("pl?");
    if (!IsError(maximum)) {
      SetNumber(ui_.MaximumPacketUpDown, ui_.MaximumPacketEdit, HexValue(maximum));
      // Maximum packet is hidden on the base side. After an error, the up-down's current value is
      // confirmed instead.
      if (IsBaseSide(unitType()))
        SetShown(false, {ui_.MaximumPacketEdit, ui_.MaximumPacketLabel, ui_.MaximumPacketUpDown});
    } else {
      SetConfirmed(ui_.MaximumPacketUpDown, ui_.MaximumPacketUpDown->value());
    }
    const std::string minimum = SendCommand("pk?");
    if (!IsError(minimum))
      SetNumber(ui_.MinimumPacketUpDown, ui_.MinimumPacketEdit, HexValue(minimum));
    return advance();
  }

  bool readRetriesAndDelay() {
    const std::string retries = SendCommand("pr?");
    if (!IsError(retries)) SetNumber(ui_.PacketRetryUpDown, ui_.PacketRetryEdit, HexValue(retries));
    const std::string delay = SendCommand("pt?");
    if (!IsError(delay)) {
      SetPosition(ui_.TransmitDelayTrackBar, HexValue(delay));
      // Uses the hop duration read earlier. For example, delay 2, hop 10 and a factor of 0.5 give
      // "10.00".
      const double ms =
          ui_.TransmitDelayTrackBar->value() * ui_.HopDurationTrackBar->value() * hopFactor();
      ui_.TransmitDelayEdit->setText(QString::fromStdString(FormatTwoDecimals(ms)));
    }
    return advance();
  }

  bool readBaseSlotAndArq() {
    const std::string slot = SendCommand("pw?");
    if (!IsError(slot)) {
      SetPosition(ui_.BaseSlotTrackBar, HexValue(slot));
      // The edit shows four times the position, so position 5 shows "20".
      ui_.BaseSlotEdit->setText(QString::number(4 * ui_.BaseSlotTrackBar->value()));
    }
    if (RadioFamily == 2) {
      SetShown(false, {ui_.ReduntantTransmitComboBox, ui_.ReduntantTransmitLabel});
      ConfirmShownItem(ui_.ReduntantTransmitComboBox);
    } else {
      readOffOn("px?", ui_.ReduntantTransmitComboBox, ui_.ReduntantTransmitLabel);
    }
    return advance();
  }

  bool readBannerAndEscape() {
    readOffOn("zb?", ui_.BannerComboBox, ui_.BannerLabel);
    // Every reply counts here, "Error" included: it matches neither choice.
    const std::string escape = SendCommand("zc?");
    // "01" gives item 0 and "02" gives item 1. Any other reply keeps the earlier confirmed value.
    if (auto v = ChoiceOf(escape, {"01", "02"})) SetConfirmed(ui_.EscapeSeqComboBox, *v);
    ShowConfirmedItem(ui_.EscapeSeqComboBox);
    SetShown(optionalShown(), {ui_.EscapeSeqComboBox, ui_.EscapeSeqLabel});
    return advance();
  }

  bool readSerialNumberAndProtocol() {
    readSerialNumber();
    const std::string protocol = SendCommand("qp?");
    if (!IsError(protocol)) {
      // Once "qp?" answers, the other format list replaces the serial settings items before
      // readCharacterFormat chooses its index.
      serialFormats_ = TextList(SerialFormatTexts(true));
      SetShown(true, {ui_.ModbusRadioButton, ui_.TransparentRadioButton, ui_.DNP3RadioButton});
      ui_.SerialPortSettingsComboBox->setEnabled(true);
      ReplaceItems(ui_.SerialPortSettingsComboBox, serialFormats_);
      if (auto p = ChoiceOf(protocol, {"00", "01", "02"})) {
        SetChoiceButtons({{ui_.TransparentRadioButton, *p == 0 ? 1 : 0},
                          {ui_.ModbusRadioButton, *p == 1 ? 1 : 0},
                          {ui_.DNP3RadioButton, *p == 2 ? 1 : 0}});
        // Sending data is enabled except under Modbus.
        ui_.SendDataButton->setEnabled(*p != 1);
      }
    }
    return advance();
  }

  // Three parts; the first "Error" ends the item and leaves the shown number as it was.
  void readSerialNumber() {
    std::string serial;
    // The three replies are joined in order "zh?", "zm?", "zl?".
    for (const char* part : {"zh?", "zm?", "zl?"}) {
      const std::string value = SendCommand(part);
      if (IsError(value)) return;
      serial += value;
    }
    form_.SerialNumber = QString::fromStdString(serial);
    SetConfirmed(ui_.StaticTextSN, SerialNumberValue(serial));
    ui_.StaticTextSN->setText(QString::fromStdString(GroupInPairs(serial)));
    form_.SaveFileName = QString::fromStdString(SaveFileNameFor(serial));
  }

  // The radio's character format, which the PC port takes on too.
  void readCharacterFormat() {
    const std::string value = SendCommand("qs?");
    // No error check is made: a reply SerialFormatFor cannot map returns here with nothing
    // changed.
    const std::optional<SerialFormat> format = SerialFormatFor(value);
    if (!format) return;
    // Indexed by parityCode, so it relies on that code being 0, 1 or 2.
    static const char* const parityEntries[] = {"NOPARITY", "ODDPARITY", "EVENPARITY"};
    const QString dataBits = QString::number(format->dataBits);
    const QString stopBits = QString::number(format->stopBits);
    RuvUruPage* terminal = form_.RuvUru;
    ShowTerminalSetting(terminal->ui->DataBitComboBox, dataBits, dataBits);
    ShowTerminalSetting(terminal->ui->StopBitComboBox, format->stopBits == 1 ? "1" : "2.0",
                        stopBits);
    ShowTerminalSetting(terminal->ui->ParityComboBox, parityEntries[format->parityCode],
                        Text(format->parityText));
    // These take effect when run calls SetCommState after this step.
    CommSettings.ByteSize = static_cast<uint8_t>(format->dataBits);
    CommSettings.Parity = format->parityCode;
    CommSettings.StopBits = format->stopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
    ui_.StaticTextCommPort->setText(ui_.StaticTextCommPort->text() + Text(format->suffix));
    // With no matching entry, the combo keeps what it shows and only its confirmed value becomes
    // -1.
    if (format->index < 0) {
      SetConfirmed(ui_.SerialPortSettingsComboBox, -1);
      return;
    }
    SetShown(true, {ui_.SerialPortSettingsComboBox, ui_.SerialPortSettingsLabel});
    SetItem(ui_.SerialPortSettingsComboBox, format->index);
  }

  // Whether CTS follows RTS. "kb1" works on the base side only, so a REMOTE is made a BASE for
  // the check and a REMOTE again after it.
  void checkCts() {
    // Unit type 0 is the REMOTE that has to be switched.
    const bool remote = unitType() == 0;
    if (remote) {
      WriteRawCommand("wb1");
      Pause(kCtsSettleMs);
    }
    WriteRawCommand("kb1");
    // RTS is dropped and, after the settle time, CTS is read. CtsProblem is set when CTS is still
    // on. A failed status read leaves CtsProblem as it was.
    EscapeCommFunction(CLRRTS);
    Pause(kCtsSettleMs);
    uint32_t status = 0;
    if (GetCommModemStatus(status)) {
      WriteLogFile("Checking for toggle of CTS", true);
      form_.CtsProblem = (status & MS_CTS_ON) != 0;
      WriteLogFile(form_.CtsProblem ? "CTS Problem" : "No CTS Problem", true);
    }
    // RTS is raised again and a carriage return is sent before a REMOTE is switched back with
    // "wb0".
    EscapeCommFunction(SETRTS);
    WriteCommData("\r", 1);
    Pause(kCtsRestoreMs);
    if (remote) WriteRawCommand("wb0");
  }

  // A family-2 unit read in Repeater Mode (ROOT or REPEATER) is shown as the mode switch
  // shows it: its repeater network offered, Modbus and DNP3 not, panels named ROOT and
  // REPEATER. Every other unit has no repeater network to offer.
  void showRepeaterMode() {
    // Checked after the whole read-out, so the PM button reflects the unit type or router mode
    // that was read.
    const bool repeater = RadioFamily == 2 && ui_.PMRadioButton->isChecked();
    SetShown(repeater, {ui_.RepeaterNetworkComboBox, ui_.RepeaterNetworkLabel});
    if (!repeater) return;
    SetShown(false, {ui_.ModbusRadioButton, ui_.DNP3RadioButton});
    ui_.BasePanel->setText("ROOT");
    ui_.RemotePanel->setText("REPEATER");
  }

  void complete() {
    showRepeaterMode();
    form_.SystemTimer->setInterval(10);
    // From here on ChangeDisplay runs on every SystemTimer tick.
    form_.SystemTimer->setHandler([form = &form_] { form->ChangeDisplay(); });
    form_.SystemTimer->setEnabled(true);

    SetEnabled(true, {ui_.DoneRadioButton, ui_.KD1RadioButton});
    if (Prefs.IORadio) {
      SetShown(false, {ui_.RangeRadioButton, ui_.Label1});
      ui_.ShowBiDirectionalBar1->setVisible(false);
    }
    if (Prefs.SEM) SetShown(false, {ui_.RangeRadioButton, ui_.RSSIRadioButton});
    SetEnabled(true, {ui_.KD6RadioButton, ui_.RSSIRadioButton, ui_.RangeRadioButton});
    ui_.DoneRadioButton->setChecked(true);

    // With unit type 1 and RFToolsOnly set, the user is told, the tool buttons are disabled and an
    // escape byte is sent.
    if (unitType() == 1 && Prefs.RFToolsOnly) {
      ShowMessage("This tab is only valid when the unit is a remote.", "Remote only tab", MB_OK);
      SetEnabled(false, {ui_.RangeRadioButton, ui_.KD1RadioButton, ui_.KD6RadioButton,
                         ui_.RSSIRadioButton});
      WriteEscapeByte();
    }
    // The message includes the port text with the format suffix appended.
    progress_.finished("Radio Found. " + ui_.StaticTextCommPort->text());
  }

  TForm1& form_;
  Ui::TForm1& ui_;
  const ReadoutProgress& progress_;
  QStringList serialFormats_;
};
}  // namespace

bool TForm1::ReadRadioParameters(const ReadoutProgress& progress) {
  // A fresh ParameterReadout is made for each call. The result is false when the user cancelled
  // partway.
  return ParameterReadout(*this, progress).run();
}
