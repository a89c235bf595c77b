// SPDX-License-Identifier: Apache-2.0
#include "ParameterTable.h"

#include <algorithm>
#include <limits>

#include "FieldEditing.h"
#include "RadioIdentity.h"

namespace {
// A hexadecimal reply is taken as it comes, whatever the controls can show.
constexpr int kAnyHex = std::numeric_limits<int>::max();

// Used where any value within the table's lowest and highest is accepted.
bool anyValue(const RadioConfig&, int) { return true; }
bool networkNumberFits(const RadioConfig& c, int v) { return v < NetworkNumberCount(c.RadioModel); }
// The highest step depends on the model; BaseSlotMaximum gives it.
bool baseSlotFits(const RadioConfig& c, int v) { return v <= BaseSlotMaximum(c.RadioModel); }
bool hopFits(const RadioConfig& c, int v) { return v >= HopDurationMinimum(c.RadioModel); }
bool powerFits(const RadioConfig& c, int v) {
  // A value must index an item of the model's power list.
  return v < static_cast<int>(PowerItems(c.RadioModel).size());
}
bool frequencyFits(const RadioConfig& c, int v) {
  return v < static_cast<int>(FrequencyItems(c.RadioModel).size());
}
// Family 1 knows only BASE and REMOTE.
bool unitTypeFits(const RadioConfig& c, int v) {
  // Any unit type other than REPEATER or ROOT fits every family.
  return (v != kRepeater && v != kRoot) || c.RadioFamily == 2;
}
bool baudRateFits(const RadioConfig& c, int v) {
  const std::vector<int>& rates = ListedRates();
  const bool listed = std::find(rates.begin(), rates.end(), v) != rates.end();
  // A rate must be in the listed rates and not refused for the model: 1200 on a 420 without the
  // protocol command fails here.
  return listed && BaudrateRefusal(c.RadioModel, std::to_string(v), c.protocolSupported()).empty();
}

// A factory value that is the same on every model, such as always<9600> for the baud rate.
template <int value>
int always(const RadioConfig&) {
  return value;
}
// Standard Mode on family 2, Point-MultiPoint on family 1.
int routerFactory(const RadioConfig& c) { return c.RadioFamily == 2 ? 1 : 0; }
int hopFactory(const RadioConfig& c) {
  // 144 steps on the 6310 and 6350, 135 on every other model.
  return c.RadioModel == 6310 || c.RadioModel == 6350 ? 144 : 135;
}
// Family 2 defaults to 8 remotes, every other family to 62.
int remotesFactory(const RadioConfig& c) { return c.RadioFamily == 2 ? 8 : 62; }

bool anyRadio(const RadioConfig&) { return true; }
// Family 1 is trusted from the field alone, without the identity read that family 2 needs.
bool familyOne(const RadioConfig& c) { return c.RadioFamily == 1; }
// Known to be family 2 only once the identity was read.
bool familyTwo(const RadioConfig& c) { return c.RadioFamily == 2 && c.identityRead; }
// HasRange decides which models offer range optimisation.
bool rangeModel(const RadioConfig& c) { return HasRange(c.RadioModel); }

using C = RadioConfig;
using enum Coding;
}  // namespace

const std::vector<Parameter>& Parameters() {
  // The entries follow the Field enumerators one for one, since ParameterOf indexes this table by
  // the enum value; a new field must go at its enum position. The table is built once, on first
  // call. The packet-retry limit comes from RuleFor, so the table and the keystroke filter share
  // one value.
  static const std::vector<Parameter> table = {
      {"unit_type", Field::UnitType, &C::unitType, "Unit Type", 0, 3, unitTypeFits, 0, 3,
       always<kRemote>, "every radio; 2 and 3 on family 2 only",
       "0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT", "wb", Own, anyRadio, false},
      {"network_number", Field::NetworkNumber, &C::networkNumber, "Network Number", 0, 62,
       networkNumberFits, 2, kAnyHex, always<0>, "every radio; 0..31 on the 420 and 6350", "", "wn",
       Hex, anyRadio, false},
      {"repeater_network", Field::RepeaterNetwork, &C::repeaterNetwork, "Repeater Network Number",
       0, 62, networkNumberFits, 27, kAnyHex, always<0>, "family 2; 0..31 on the 420 and 6350", "",
       "wo", Hex, familyTwo, true},
      {"network_key", Field::NetworkKey, &C::networkKey, "Lockout Key", 0, 255, anyValue, 17,
       kAnyHex, always<0>, "every radio", "lockout key", "wl", Hex, anyRadio, false},
      {"roaming_mode", Field::RoamingMode, &C::roamingMode, "Roaming Mode", 0, 1, anyValue, 18, 1,
       always<0>, "every radio", "0 No Roaming, 1 Roaming", "wg", Choice, anyRadio, false},
      {"serial_protocol", Field::SerialProtocol, &C::serialProtocol, "Serial Protocol", 0, 2,
       anyValue, 5, 2, always<0>, "radios with the serial-protocol command",
       "0 Transparent, 1 Modbus, 2 DNP3 (family 1)", "qp", Own, anyRadio, false},
      {"router_mode", Field::RouterMode, &C::routerMode, "Point-Point / Point-MultiPoint", 0, 1,
       anyValue, 8, 1, routerFactory, "family 1", "0 Point-MultiPoint, 1 Point-Point", "wd", Own,
       familyOne, false},
      {"baud_rate", Field::BaudRate, &C::baudRate, "BaudRate", 1200, 115200, baudRateFits, 3,
       kAnyHex, always<9600>,
       "every radio; 1200 not on the 420 and 6350 "
       "without the serial-protocol command",
       "bit/s: 1200 2400 4800 9600 14400 19200 28800 38400 57600 115200", "sd", Own, anyRadio,
       false},
      {"serial_port_settings", Field::SerialPortSettings, &C::serialPortSettings,
       "Serial Port Settings", 0, 8, anyValue, 4, 8, always<0>,
       "radios with the serial-protocol command", "item of the character-format list", "qs", Hex,
       anyRadio, false},
      {"protocol_mode", Field::ProtocolMode, &C::protocolMode, "Protocol Mode", 0, 9, anyValue, 16,
       9, always<0>, "family 1", "item: Mode 00 01 02 04 09 0A 0C 11 12 14", "sp", ModeCode,
       familyOne, true},
      {"access_mode", Field::AccessMode, &C::accessMode, "Access Mode", 0, 3, anyValue, 24, kAnyHex,
       always<0>, "family 2",
       "0 CSMA Polling, 1 CSMA Contention, 2 TDMA Auto Slots, 3 TDMA Fixed Slots", "wa", Hex,
       familyTwo, true},
      {"transmit_delay", Field::TransmitDelay, &C::transmitDelay, "Transmit Delay", 0, 9, anyValue,
       10, kAnyHex, always<0>, "every radio", "hops", "pt", Hex, anyRadio, false},
      {"maximum_packet", Field::MaximumPacket, &C::maximumPacket, "Maximum Packet Size", 0, 208,
       anyValue, 26, kAnyHex, always<32>, "every radio", "bytes", "pl", Hex, anyRadio, false},
      {"minimum_packet", Field::MinimumPacket, &C::minimumPacket, "Minimum Packet Size", 0, 212,
       anyValue, 11, kAnyHex, always<1>, "every radio", "bytes", "pk", Hex, anyRadio, false},
      {"base_slot", Field::BaseSlot, &C::baseSlot, "Base Slot", 0, 52, baseSlotFits, 12, kAnyHex,
       always<8>, "every radio; up to 47 on the 420 and 6350", "steps of 4 bytes", "pw", Hex,
       anyRadio, false},
      {"packet_retry", Field::PacketRetry, &C::packetRetry, "Packet Retry", 0,
       RuleFor(NumericField::PacketRetry).limit, anyValue, -1, kAnyHex, always<4>,
       "every radio; not kept in settings files", "retries", "pr", Hex, anyRadio, false},
      {"hop_duration", Field::HopDuration, &C::hopDuration, "Hop Duration", 30, 255, hopFits, 13,
       kAnyHex, hopFactory, "every radio; from 54 on the 420 and 6350",
       "steps of 0.0694 ms (0.185 ms on the 420)", "ph", Hex, anyRadio, false},
      {"frequency", Field::Frequency, &C::frequency, "Frequency Operating Range", 0, 7,
       frequencyFits, 15, 7, always<0>, "every radio; the items differ by model",
       "item of the model's band list", "pe", Band, anyRadio, false},
      {"power", Field::Power, &C::power, "Radio Power Setting", 0, 2, powerFits, 14, 3, always<1>,
       "every radio; 2 on the 420 and 6350 only", "0 10mW, 1 100mW, 2 500mW (420) or 250mW (6350)",
       "wp", Choice, anyRadio, false},
      {"range", Field::Range, &C::range, "Range Optimization", 0, 12, anyValue, 19, 12, always<0>,
       "model 6310", "item: 0 Miles, 0 to 2 Miles, ... 22 to 24", "dx", Distance, rangeModel,
       false},
      {"number_of_remotes", Field::NumberofRemotes, &C::numberofRemotes, "Max Number of Remotes", 0,
       62, anyValue, 20, kAnyHex, remotesFactory, "every radio", "", "pn", Hex, anyRadio, false},
      {"redundant_transmit", Field::RedundantTransmit, &C::redundantTransmit, "Redundant Transmit",
       0, 1, anyValue, 21, 1, always<0>, "family 1", "0 ARQ enabled, 1 ARQ disabled", "px", Choice,
       familyOne, true},
      {"banner", Field::Banner, &C::banner, "Banner Display", 0, 1, anyValue, 22, 1, always<1>,
       "every radio", "0 Banner disabled, 1 Banner enabled", "zb", Choice, anyRadio, false},
      {"base_dcd", Field::BaseDCD, &C::baseDCD, "Base DCD Mode", 0, 1, anyValue, 25, 1, always<0>,
       "every radio", "0 DCD always asserted, 1 DCD asserted when remote connects", "ww", Choice,
       anyRadio, false},
      {"escape_seq", Field::EscapeSeq, &C::escapeSeq, "Escape Sequence", 0, 1, anyValue, 23, 1,
       always<0>, "every radio", "0 Once after reset, 1 Unlimited times", "zc", Escape, anyRadio,
       false},
  };
  // Static storage, so references and pointers into it stay valid for the whole run.
  return table;
}

// No bounds check: every Field value has an entry at its position.
const Parameter& ParameterOf(Field field) { return Parameters()[static_cast<std::size_t>(field)]; }

// The query is the write command with "?" added: "wb" becomes "wb?".
std::string QueryOf(const Parameter& p) { return std::string(p.command) + "?"; }

// Linear search by exact name; an unknown name gives nullptr.
const Parameter* FindParameter(const std::string& name) {
  for (const Parameter& p : Parameters())
    if (name == p.name) return &p;
  return nullptr;
}

std::optional<int> RadioValue(const RadioConfig& c, const Parameter& p) {
  // A parameter the radio does not offer has no value at all, rather than its stored confirmed
  // one.
  if (!Offered(c, p.field)) return std::nullopt;
  // Router mode maps any confirmed value other than 1, such as both buttons off, to 0,
  // Point-MultiPoint.
  const int value = (c.*p.setting).confirmed;
  // The router buttons may both be off; the radio then runs Point-MultiPoint as far as any
  // command is concerned.
  return p.field == Field::RouterMode && value != 1 ? 0 : value;
}

int EditedValue(const RadioConfig& c, const Parameter& p) {
  const int value = (c.*p.setting).edited;
  switch (p.field) {
    case Field::RouterMode:
    // A negative edited value, such as the -1 of a radio without the protocol command, reads as 0
    // for these two fields.
    case Field::SerialProtocol: return value < 0 ? 0 : value;
    default: return value;
  }
}

bool Holds(const RadioConfig& c, const Parameter& p, int value) {
  // A value must be offered, lie within the table's lowest and highest, and also pass the model's
  // own check.
  return Offered(c, p.field) && value >= p.lowest && value <= p.highest && p.fits(c, value);
}

void SetEdited(RadioConfig& c, Field field, int value) {
  SettingOf(c, field).edited = value;
  // On family 2 the unit type also sets the router mode: ROOT or REPEATER edits it to 0, every
  // other type to 1.
  if (field == Field::UnitType && c.RadioFamily == 2)
    c.routerMode.edited = value == kRoot || value == kRepeater ? 0 : 1;
}

bool SetEditedValue(RadioConfig& c, const Parameter& p, int value) {
  if (!Offered(c, p.field) || value < p.lowest || value > p.highest) return false;
  // The radio's own value always goes back; a unit type only where the family knows it.
  const Setting& s = c.*p.setting;
  // A value equal to what the radio confirmed is taken back without the model check, so a value
  // the controls cannot show can still be restored; the unit type is always checked.
  const bool own = p.field != Field::UnitType && s.read && s.confirmed == value;
  // Outside the lowest..highest range the value was already refused above, whatever the radio
  // holds.
  if (!own && !p.fits(c, value)) return false;
  SetEdited(c, p.field, value);
  return true;
}

namespace {
std::string itemText(const std::vector<std::string>& items, int value) {
  // An index outside the list gives empty text rather than failing.
  return value >= 0 && value < static_cast<int>(items.size()) ? items[value] : "";
}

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

std::string ValueText(const RadioConfig& c, const Parameter& p, int value) {
  const int model = c.RadioModel;
  switch (p.field) {
    // Values 0 to 3 have names; any other gives empty text.
    case Field::UnitType: return value >= 0 && value <= 3 ? UnitTypeName(value) : "";
    case Field::SerialPortSettings:
      // The format list depends on whether the radio has the protocol command.
      return itemText(SerialFormatTexts(c.protocolSupported()), value);
    case Field::Power: return itemText(PowerItems(model), value);
    case Field::Frequency: return itemText(FrequencyItems(model), value);
    case Field::Range:
      if (value == 0) return "0 Miles";
      // Item n covers 2n-2 to 2n miles: 3 gives "4 to 6 Miles", 12 gives "22 to 24 Miles";
      // anything else is empty.
      return value > 0 && value <= 12
                 ? std::to_string(2 * value - 2) + " to " + std::to_string(2 * value) + " Miles"
                 : "";
    // With model 6310 and value 144 this is "10.00 ms".
    case Field::HopDuration: return HopDurationText(value, model) + " ms";
    // Value 8 gives "32 bytes".
    case Field::BaseSlot: return BaseSlotText(value) + " bytes";
    case Field::ProtocolMode: {
      const std::string code = itemText(ProtocolModeCodes(), value);
      // An item outside the code list gives empty text, not "Mode ".
      return code.empty() ? "" : "Mode " + code;
    }
    // Fields without a choice list, such as the network number, get empty text.
    default: return itemText(choiceTexts(p.field), value);
  }
}
