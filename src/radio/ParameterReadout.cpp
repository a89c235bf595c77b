// SPDX-License-Identifier: Apache-2.0
#include "ParameterReadout.h"

#include <vector>

#include "ParameterTable.h"
#include "RadioIdentity.h"
#include "RssiScale.h"
#include "ValueCoding.h"

bool ReadoutResult::usable() const {
  return outcome == Outcome::Complete && identityKnown && unread <= kUsableUnreadLimit;
}

namespace {
constexpr int kCtsSettleMs = 100;
constexpr int kCtsRestoreMs = 50;

// The parameters in the order the radio is asked for them, a progress step after each group;
// a parameter the radio at hand lacks is not asked.
const std::vector<std::vector<Field>> kSteps = {
    {Field::AccessMode, Field::ProtocolMode, Field::UnitType},
    {Field::BaseDCD, Field::RouterMode, Field::NetworkKey},
    {Field::NetworkNumber, Field::RepeaterNetwork, Field::Power},
    {Field::RoamingMode, Field::Range},
    {Field::Frequency, Field::HopDuration},
    {Field::NumberofRemotes, Field::MaximumPacket, Field::MinimumPacket},
    {Field::PacketRetry, Field::TransmitDelay},
    {Field::BaseSlot, Field::RedundantTransmit},
    {Field::Banner, Field::EscapeSeq},
    {Field::SerialProtocol},
};

// A query's answer: a value, "Error" (the radio lacks the parameter) or nothing at all.
struct Reply {
  enum class Kind { Value, Error, None } kind;
  std::string text;
  bool value() const { return kind == Kind::Value; }
  bool error() const { return kind == Kind::Error; }
};

RSSICalibration calibrationFor(const ReadoutInputs& in, int model) {
  if (model == 420) return in.prefs.Calibration420;
  if (model == 6350) return in.prefs.Calibration6350;
  return in.prefs.Calibration6310;
}

class Readout {
 public:
  Readout(RadioConfig& c, const ReadoutInputs& in, const ReadoutLink& link)
      : c_(c), in_(in), link_(link) {}

  ReadoutResult run() {
    prepare();
    readIdentity();
    for (const std::vector<Field>& step : kSteps) {
      for (const Field f : step) read(f);
      if (!advance()) return finish();
    }
    readCharacterFormat();
    if (silent()) return finish();
    if (in_.ctsCheck && c_.unitType.read) checkCts();
    return finish();
  }

 private:
  bool silent() const { return quiet_ >= kSilentQueries; }

  Reply ask(const std::string& query) {
    if (silent()) return {Reply::Kind::None, {}};
    std::string text = link_.send(query);
    if (text.empty()) {
      ++quiet_;
      return {Reply::Kind::None, {}};
    }
    quiet_ = 0;
    if (text == kErrorReply) return {Reply::Kind::Error, std::move(text)};
    return {Reply::Kind::Value, std::move(text)};
  }

  // One progress step; false when the user cancelled or the radio has gone silent.
  bool advance() {
    link_.step();
    if (link_.cancelled()) {
      result_.outcome = ReadoutResult::Outcome::Cancelled;
      return false;
    }
    return !silent();
  }

  // The parameters the table codes; the unit type, the router, the serial protocol (with the
  // serial number before it) and the character format have steps of their own.
  void read(Field f) {
    switch (f) {
      case Field::UnitType: return readUnitType();
      case Field::RouterMode: return readRouterMode();
      case Field::SerialProtocol: return readSerialNumberAndProtocol();
      default: return readValue(ParameterOf(f));
    }
  }

  // A reply the coding does not name leaves the parameter not read; "Error" marks it refused.
  void readValue(const Parameter& p) {
    if (!p.onRadio(c_)) return;
    Setting& s = c_.*p.setting;
    const Reply r = ask(QueryOf(p));
    if (r.error()) return s.refuse();
    if (!r.value()) return;
    if (const std::optional<int> v = DecodeValue(c_, p, r.text)) s.take(*v);
  }

  void prepare() { c_.baudRate.take(in_.portRate); }

  void readIdentity() {
    const Reply code = ask("zn?");
    if (code.value()) {
      const int v = HexValue(code.text, -1);
      if (v >= 0) {
        const RadioIdentity id = IdentityFromModelCode(v);
        c_.RadioModel = id.model;
        c_.RadioFamily = id.family;
        c_.identityRead = true;
      }
    }
    const Reply identification = ask("zi?");
    if (identification.value()) result_.identification = identification.text;
    if (c_.RadioModel == 6310) {
      if (auto model = ModelFromIdentification(identification.text)) c_.RadioModel = *model;
    }
    const RSSICalibration calibration = calibrationFor(in_, c_.RadioModel);
    RssiChartScale chart{calibration.ceiling, calibration.floor, 0};
    link_.log("Radio Type is:" + std::to_string(c_.RadioModel));
    chart.scale = RssiScaleFor(chart.ceiling, chart.floor);
    link_.log("The scaler is:" + FormatShortest(chart.scale));
    result_.rssiScale = chart;
  }

  // On family 2 the router mode follows: Standard Mode, unless the unit is a ROOT or REPEATER.
  void readUnitType() {
    const Reply r = ask(QueryOf(ParameterOf(Field::UnitType)));
    if (r.error()) c_.unitType.refuse();
    if (r.value()) {
      if (auto unit = UnitTypeFromReply(r.text)) c_.unitType.take(*unit);
    }
    if (c_.RadioFamily == 2) {
      const bool repeater = c_.unitType.read && c_.unitType.confirmed >= kRepeater;
      c_.routerMode.take(repeater ? 0 : 1);
      c_.routerMode.read = c_.unitType.read;
    }
  }

  // Family 1: the "wd?" router value with the "wu?" flag.
  void readRouterMode() {
    if (!ParameterOf(Field::RouterMode).onRadio(c_)) return;
    const Reply router = ask(QueryOf(ParameterOf(Field::RouterMode)));
    if (!router.value()) return;
    const Reply flag = ask("wu?");
    if (!flag.value()) return;
    const RouterFlags f = RouterModeFromReplies(router.text, flag.text);
    // Neither button when the replies matched neither mode.
    c_.routerMode.take(f.pointPoint == 1 ? 1 : f.pointMultiPoint == 1 ? 0 : -1);
  }

  void readSerialNumberAndProtocol() {
    readSerialNumber();
    const Reply protocol = ask(QueryOf(ParameterOf(Field::SerialProtocol)));
    if (protocol.value()) {
      if (auto p = ChoiceOf(protocol.text, {"00", "01", "02"})) c_.serialProtocol.take(*p);
    }
  }

  // Three parts; a part without a value ends the item and leaves the number unread.
  void readSerialNumber() {
    std::string serial;
    for (const char* part : {"zh?", "zm?", "zl?"}) {
      const Reply r = ask(part);
      if (!r.value()) return;
      serial += r.text;
    }
    c_.SerialNumber = serial;
  }

  // The radio's character format, which the PC port takes on too. "Error" stands for the
  // 8-N-1 default of a radio without the format command.
  void readCharacterFormat() {
    const Reply r = ask(QueryOf(ParameterOf(Field::SerialPortSettings)));
    if (r.kind == Reply::Kind::None) return;
    const std::optional<SerialFormat> format = SerialFormatFor(r.text);
    if (!format) return;
    result_.format = format;
    link_.useFormat(*format);
    if (format->index < 0)
      c_.serialPortSettings.refuse();
    else
      c_.serialPortSettings.take(format->index);
  }

  // Whether CTS follows RTS. "kb1" works on the base side only, so a REMOTE is made a BASE for
  // the check and a REMOTE again after it; that switch back is no new work, so a cancel
  // meanwhile does not stop it.
  void checkCts() {
    const bool remote = c_.unitType.confirmed == kRemote;
    if (remote) {
      link_.writeRaw("wb1");
      link_.pause(kCtsSettleMs);
    }
    link_.writeRaw("kb1");
    link_.setRts(false);
    link_.pause(kCtsSettleMs);
    if (const std::optional<bool> cts = link_.cts()) {
      link_.log("Checking for toggle of CTS");
      result_.ctsChecked = true;
      result_.ctsProblem = *cts;
      link_.log(*cts ? "CTS Problem" : "No CTS Problem");
    }
    link_.setRts(true);
    link_.writeRaw("");
    link_.pause(kCtsRestoreMs);
    if (remote) link_.restoreRaw("wb0");
  }

  ReadoutResult finish() {
    if (silent() && result_.outcome == ReadoutResult::Outcome::Complete)
      result_.outcome = ReadoutResult::Outcome::Silent;
    // A radio that went silent may not be listening for commands any more.
    c_.configMode = !silent();
    result_.identityKnown = c_.identityRead;
    result_.unread = UnreadCount(c_);
    return result_;
  }

  RadioConfig& c_;
  const ReadoutInputs& in_;
  const ReadoutLink& link_;
  ReadoutResult result_;
  int quiet_ = 0;
};
}  // namespace

ReadoutResult ReadParameters(RadioConfig& config, const ReadoutInputs& inputs,
                             const ReadoutLink& link) {
  config = RadioConfig{};
  return Readout(config, inputs, link).run();
}
