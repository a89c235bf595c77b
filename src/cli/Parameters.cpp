/*
 * Maps the tool's parameter names to radio fields and moves values between those names and a
 * RadioConfig. Parameters() is the fixed table and FindParameter looks names up in it. RadioValue
 * reads what the radio confirmed and EditedValue reads what is about to be written. SetEditedValue
 * checks a new value by building a settings text from the confirmed values with one place changed,
 * loading it into a copy with LoadSettingsText, and copying back only that parameter's edited
 * state when the copy holds exactly the asked value. ValueText and ParameterHelp give the readable
 * forms used in output and help.
 */
#include "Parameters.h"

#include <array>
#include <charconv>

#include "ApplyPass.h"
#include "FieldEditing.h"
#include "RadioIdentity.h"
#include "ReadoutDecoding.h"
#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
// The places of the values in a settings text, where a parameter is one value there.
enum TextPlace {
  // Indices into the array of values in a settings text. Unit type, serial protocol and router
  // mode are spread over several of these places.
  kBasePanel = 0,
  kRemotePanel = 1,
  kTransparent = 5,
  kModbus = 6,
  kDnp3 = 7,
  kPointPoint = 8,
  kPointMultiPoint = 9,
  kNoPlace = -1,
};

// Places of the fields that are a single value in the text. Unit type, serial protocol and router
// mode are set in textWith instead. PacketRetry has no place; SetEditedValue sets it before
// textWith is reached.
int textPlace(Field f) {
  switch (f) {
    case Field::NetworkNumber: return 2;
    case Field::BaudRate: return 3;
    case Field::SerialPortSettings: return 4;
    case Field::TransmitDelay: return 10;
    case Field::MinimumPacket: return 11;
    case Field::BaseSlot: return 12;
    case Field::HopDuration: return 13;
    case Field::Power: return 14;
    case Field::Frequency: return 15;
    case Field::ProtocolMode: return 16;
    case Field::NetworkKey: return 17;
    case Field::RoamingMode: return 18;
    case Field::Range: return 19;
    case Field::NumberofRemotes: return 20;
    case Field::RedundantTransmit: return 21;
    case Field::Banner: return 22;
    case Field::EscapeSeq: return 23;
    case Field::AccessMode: return 24;
    case Field::BaseDCD: return 25;
    case Field::MaximumPacket: return 26;
    case Field::RepeaterNetwork: return 27;
    default: return kNoPlace;
  }
}

// The whole text must be a decimal integer: "9600" gives 9600, while "9600 ", "96a" and "" give
// `otherwise`.
int decimalOr(const std::string& text, int otherwise) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return text.empty() || ec != std::errc() || end != text.data() + text.size() ? otherwise : v;
}

// The radio's confirmed values as a settings text, with one parameter's places set to `value`.
std::string textWith(const RadioConfig& c, Field f, int value) {
  // The confirmed values are read back one at a time from the snapshot into kSettingsTextValues
  // slots, so every place not being set keeps the radio's confirmed value.
  std::string snapshot = ConfigSnapshot(c);
  std::array<int, kSettingsTextValues> v{};
  for (int& x : v) x = NextConfigValue(snapshot);
  switch (f) {
    case Field::UnitType:
      // The unit type sets two places at once: BASE gives 1 and 0, ROOT gives 3 and 0, REMOTE
      // gives 0 and 1, and REPEATER gives 0 and 2.
      v[kBasePanel] = value == kBase ? 1 : value == kRoot ? 3 : 0;
      v[kRemotePanel] = value == kRemote ? 1 : value == kRepeater ? 2 : 0;
      break;
    case Field::SerialProtocol:
      // Exactly one of the three places is 1 for the values 0 to 2, through the bool-to-int
      // conversion.
      v[kTransparent] = value == 0;
      v[kModbus] = value == 1;
      v[kDnp3] = value == 2;
      break;
    case Field::RouterMode:
      v[kPointPoint] = value == 1;
      v[kPointMultiPoint] = value == 0;
      break;
    default: v[static_cast<std::size_t>(textPlace(f))] = value;
  }
  std::string text;
  // Every value is followed by a comma, including the last one.
  for (int x : v) text += std::to_string(x) + ",";
  return text;
}

// The edited state that belongs to one parameter, from `from` into `to`.
void copyEdit(const RadioConfig& from, RadioConfig& to, Field f) {
  // Only the state of one parameter is copied, so edits the caller already made to other
  // parameters in `to` survive, whatever loading the text changed in the copy.
  switch (f) {
    case Field::UnitType:
      to.unitType.edited = from.unitType.edited;
      if (to.RadioFamily == 2) {
        to.pointPointChecked = from.pointPointChecked;
        to.pointMultiPointChecked = from.pointMultiPointChecked;
      }
      break;
    case Field::SerialProtocol:
      to.transparentChecked = from.transparentChecked;
      to.modbusChecked = from.modbusChecked;
      to.dnp3Checked = from.dnp3Checked;
      break;
    case Field::RouterMode:
      to.pointPointChecked = from.pointPointChecked;
      to.pointMultiPointChecked = from.pointMultiPointChecked;
      break;
    case Field::BaudRate: to.baudRateText = from.baudRateText; break;
    default: SettingOf(to, f)->edited = SettingOf(from, f)->edited;
  }
}

// A value out of range leaves `text` as it was, which is empty in every caller here.
int itemText(const std::vector<std::string>& items, int value, std::string& text) {
  if (value >= 0 && value < static_cast<int>(items.size())) text = items[value];
  return value;
}

// The lists are indexed by the value. Fields without a list get the empty one, so ValueText gives
// "" for them.
const std::vector<std::string>& choiceTexts(Field f) {
  static const std::vector<std::string> none;
  static const std::vector<std::string> roaming{"No Roaming", "Roaming"};
  static const std::vector<std::string> access{"CSMA Polling", "CSMA Contention", "TDMA Auto Slots",
                                               "TDMA Fixed Slots"};
  static const std::vector<std::string> arq{"ARQ enabled", "ARQ disabled"};
  static const std::vector<std::string> banner{"Banner disabled", "Banner enabled"};
  static const std::vector<std::string> escape{"Once after reset", "Unlimited times"};
  static const std::vector<std::string> dcd{"DCD always asserted",
                                            "DCD asserted when remote connects"};
  static const std::vector<std::string> protocol{"Transparent", "Modbus", "DNP3"};
  static const std::vector<std::string> router{"Point-MultiPoint", "Point-Point"};
  switch (f) {
    case Field::RoamingMode: return roaming;
    case Field::AccessMode: return access;
    case Field::RedundantTransmit: return arq;
    case Field::Banner: return banner;
    case Field::EscapeSeq: return escape;
    case Field::BaseDCD: return dcd;
    case Field::SerialProtocol: return protocol;
    case Field::RouterMode: return router;
    default: return none;
  }
}
}  // namespace

// The table is built once and is also the order of the help. The lowest and highest values are the
// widest range over all radios; the radios text gives the narrower limits.
const std::vector<Parameter>& Parameters() {
  static const std::vector<Parameter> table = {
      {"unit_type", Field::UnitType, 0, 3, "every radio; 2 and 3 on family 2 only",
       "0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT"},
      {"network_number", Field::NetworkNumber, 0, 62, "every radio; 0..31 on the 420 and 6350", ""},
      {"repeater_network", Field::RepeaterNetwork, 0, 62, "family 2; 0..31 on the 420 and 6350",
       ""},
      {"network_key", Field::NetworkKey, 0, 255, "every radio", "lockout key"},
      {"roaming_mode", Field::RoamingMode, 0, 1, "every radio", "0 No Roaming, 1 Roaming"},
      {"serial_protocol", Field::SerialProtocol, 0, 2, "radios with the serial-protocol command",
       "0 Transparent, 1 Modbus, 2 DNP3 (family 1)"},
      {"router_mode", Field::RouterMode, 0, 1, "family 1", "0 Point-MultiPoint, 1 Point-Point"},
      {"baud_rate", Field::BaudRate, 1200, 115200,
       "every radio; 1200 not on the 420 and 6350 "
       "without the serial-protocol command",
       "bit/s: 1200 2400 4800 9600 14400 19200 28800 38400 57600 115200"},
      {"serial_port_settings", Field::SerialPortSettings, 0, 8,
       "radios with the serial-protocol command", "item of the character-format list"},
      {"protocol_mode", Field::ProtocolMode, 0, 9, "family 1",
       "item: Mode 00 01 02 04 09 0A 0C 11 12 14"},
      {"access_mode", Field::AccessMode, 0, 3, "family 2",
       "0 CSMA Polling, 1 CSMA Contention, 2 TDMA Auto Slots, 3 TDMA Fixed Slots"},
      {"transmit_delay", Field::TransmitDelay, 0, 9, "every radio", "hops"},
      {"maximum_packet", Field::MaximumPacket, 0, 208, "every radio", "bytes"},
      {"minimum_packet", Field::MinimumPacket, 0, 212, "every radio", "bytes"},
      {"base_slot", Field::BaseSlot, 0, 52, "every radio; up to 47 on the 420 and 6350",
       "steps of 4 bytes"},
      {"packet_retry", Field::PacketRetry, 0, RuleFor(NumericField::PacketRetry).limit,
       "every radio; not kept in settings files", "retries"},
      {"hop_duration", Field::HopDuration, 30, 255, "every radio; from 54 on the 420 and 6350",
       "steps of 0.0694 ms (0.185 ms on the 420)"},
      {"frequency", Field::Frequency, 0, 7, "every radio; the items differ by model",
       "item of the model's band list"},
      {"power", Field::Power, 0, 2, "every radio; 2 on the 420 and 6350 only",
       "0 10mW, 1 100mW, 2 500mW (420) or 250mW (6350)"},
      {"range", Field::Range, 0, 12, "model 6310", "item: 0 Miles, 0 to 2 Miles, ... 22 to 24"},
      {"number_of_remotes", Field::NumberofRemotes, 0, 62, "every radio", ""},
      {"redundant_transmit", Field::RedundantTransmit, 0, 1, "family 1",
       "0 ARQ enabled, 1 ARQ disabled"},
      {"banner", Field::Banner, 0, 1, "every radio", "0 Banner disabled, 1 Banner enabled"},
      {"base_dcd", Field::BaseDCD, 0, 1, "every radio",
       "0 DCD always asserted, 1 DCD asserted when remote connects"},
      {"escape_seq", Field::EscapeSeq, 0, 1, "every radio",
       "0 Once after reset, 1 Unlimited times"},
  };
  return table;
}

// The name must match exactly, including case; an unknown name gives nullptr.
const Parameter* FindParameter(const std::string& name) {
  for (const Parameter& p : Parameters())
    if (name == p.name) return &p;
  return nullptr;
}

// Nothing is returned when this radio does not offer the field. Modbus is checked before DNP3, and
// neither flag gives 0, Transparent.
std::optional<int> RadioValue(const RadioConfig& c, const Parameter& p) {
  if (!Offered(c, p.field)) return std::nullopt;
  switch (p.field) {
    case Field::SerialProtocol: return c.confirmedModbus == 1 ? 1 : c.confirmedDnp3 == 1 ? 2 : 0;
    case Field::RouterMode: return c.confirmedPointPoint == 1 ? 1 : 0;
    case Field::BaudRate: return c.confirmedBaudRate;
    default: return SettingOf(c, p.field)->confirmed;
  }
}

// Unlike RadioValue, this does not check Offered. A baud-rate text that is not a number reads as
// 0.
int EditedValue(const RadioConfig& c, const Parameter& p) {
  switch (p.field) {
    case Field::SerialProtocol: return c.modbusChecked ? 1 : c.dnp3Checked ? 2 : 0;
    case Field::RouterMode: return c.pointPointChecked ? 1 : 0;
    case Field::BaudRate: return decimalOr(c.baudRateText, 0);
    default: return SettingOf(c, p.field)->edited;
  }
}

// Offer and range are checked first. PacketRetry is set directly because settings texts do not
// keep it. Any other value is loaded into a copy, and it is refused when loading fails or when the
// copy's edited value is not the value asked for. `c` changes only when true is returned.
bool SetEditedValue(RadioConfig& c, const Parameter& p, int value) {
  if (!Offered(c, p.field) || value < p.lowest || value > p.highest) return false;
  if (p.field == Field::PacketRetry) {
    c.packetRetry.edited = value;
    return true;
  }
  RadioConfig trial = c;
  if (!LoadSettingsText(trial, textWith(c, p.field, value)).loaded) return false;
  if (EditedValue(trial, p) != value) return false;
  copyEdit(trial, c, p.field);
  return true;
}

// Codes 0x00 to 0xFF are tried in order, and the first whose item index equals the edited value
// names the text, as "Mode " plus Hex2 of the code. When no code matches, the text is left
// unchanged.
void FollowProtocolModeItem(RadioConfig& c) {
  for (int code = 0; code <= 0xFF; ++code)
    if (ProtocolModeItem(Hex2(code)) == c.protocolMode.edited) {
      c.protocolModeText = "Mode " + Hex2(code);
      return;
    }
}

std::string ValueText(const RadioConfig& c, const Parameter& p, int value) {
  std::string text;
  const int model = c.RadioModel;
  switch (p.field) {
    case Field::UnitType: return value >= 0 && value <= 3 ? UnitTypeName(value) : "";
    case Field::SerialPortSettings:
      itemText(SerialFormatTexts(c.protocolSupported()), value, text);
      return text;
    case Field::Power: itemText(PowerItems(model), value, text); return text;
    case Field::Frequency: itemText(FrequencyItems(model), value, text); return text;
    case Field::Range:
      // Each step after 0 is a two-mile band: 1 gives "0 to 2 Miles" and 3 gives "4 to 6 Miles"
      // (2*3-2 to 2*3). Values outside 0 to 12 give "".
      if (value == 0) return "0 Miles";
      return value > 0 && value <= 12
                 ? std::to_string(2 * value - 2) + " to " + std::to_string(2 * value) + " Miles"
                 : "";
    case Field::HopDuration: return HopDurationText(value, model) + " ms";
    case Field::BaseSlot: return BaseSlotText(value) + " bytes";
    case Field::ProtocolMode: {
      // The work is done on a copy with the text cleared, so the radio is untouched and a value
      // with no code gives "".
      RadioConfig item = c;
      item.protocolMode.edited = value;
      item.protocolModeText.clear();
      FollowProtocolModeItem(item);
      return item.protocolModeText;
    }
    default: itemText(choiceTexts(p.field), value, text); return text;
  }
}

// Each parameter gets a line such as "  network_number  0..62", followed by its meaning when that
// is not empty. An indented line then names the radios it applies to.
std::string ParameterHelp() {
  std::string text = "Parameters (--set NAME=VALUE, the CSV header, JSON):\n";
  for (const Parameter& p : Parameters()) {
    text += "  " + std::string(p.name) + "  " + std::to_string(p.lowest) + ".." +
            std::to_string(p.highest);
    if (*p.meaning) text += "  " + std::string(p.meaning);
    text += "\n      " + std::string(p.radios) + "\n";
  }
  return text;
}
