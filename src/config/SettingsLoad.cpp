#include "SettingsLoad.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "FieldEditing.h"
#include "RadioIdentity.h"
#include "SettingsText.h"

namespace {
// The places of the values in the text.
enum Index {
  kBasePanel,
  kRemotePanel,
  kNetworkNumber,
  kBaudRate,
  kSerialPortSettings,
  kTransparent,
  kModbus,
  kDnp3,
  kPointPoint,
  kPointMultiPoint,
  kTransmitDelay,
  kMinimumPacket,
  kBaseSlot,
  kHopDuration,
  kPower,
  kFrequency,
  kProtocolMode,
  kNetworkKey,
  kRoamingMode,
  kRange,
  kNumberofRemotes,
  kRedundantTransmit,
  kBanner,
  kEscapeSeq,
  kAccessMode,
  kBaseDCD,
  kMaximumPacket,
  kRepeaterNetwork
};

using Values = std::array<int, kSettingsTextValues>;

// A parameter held as one Setting. `readout` is the largest value the read-out confirms (a
// file holding more is no settings file; -1, "no value", is allowed besides); `lowest`..`highest`
// is what the controls of any model hold, and `fits` narrows it to the model at hand.
struct PlainRow {
  Index index;
  Field field;
  Setting RadioConfig::*setting;
  const char* name;
  int readout;
  int lowest, highest;
  bool (*fits)(int model, int value);
};

// A hexadecimal reply is taken as it comes, whatever the controls can show.
constexpr int kAnyHex = std::numeric_limits<int>::max();

bool anyValue(int, int) { return true; }

const PlainRow kPlainRows[] = {
    {kNetworkNumber, Field::NetworkNumber, &RadioConfig::networkNumber, "Network Number", kAnyHex,
     0, 62, [](int model, int v) { return v < NetworkNumberCount(model); }},
    {kSerialPortSettings, Field::SerialPortSettings, &RadioConfig::serialPortSettings,
     "Serial Port Settings", 8, 0, 8, anyValue},
    {kTransmitDelay, Field::TransmitDelay, &RadioConfig::transmitDelay, "Transmit Delay", kAnyHex,
     0, 9, anyValue},
    {kMinimumPacket, Field::MinimumPacket, &RadioConfig::minimumPacket, "Minimum Packet Size",
     kAnyHex, 0, 212, anyValue},
    {kBaseSlot, Field::BaseSlot, &RadioConfig::baseSlot, "Base Slot", kAnyHex, 0, 52,
     [](int model, int v) { return v <= BaseSlotMaximum(model); }},
    {kHopDuration, Field::HopDuration, &RadioConfig::hopDuration, "Hop Duration", kAnyHex, 30, 255,
     [](int model, int v) { return v >= HopDurationMinimum(model); }},
    {kPower, Field::Power, &RadioConfig::power, "Radio Power Setting", 3, 0, 2,
     [](int model, int v) { return v < static_cast<int>(PowerItems(model).size()); }},
    {kFrequency, Field::Frequency, &RadioConfig::frequency, "Frequency Operating Range", 7, 0, 7,
     [](int model, int v) { return v < static_cast<int>(FrequencyItems(model).size()); }},
    {kProtocolMode, Field::ProtocolMode, &RadioConfig::protocolMode, "Protocol Mode", 9, 0, 9,
     anyValue},
    {kNetworkKey, Field::NetworkKey, &RadioConfig::networkKey, "Lockout Key", kAnyHex, 0, 255,
     anyValue},
    {kRoamingMode, Field::RoamingMode, &RadioConfig::roamingMode, "Roaming Mode", 1, 0, 1,
     anyValue},
    {kRange, Field::Range, &RadioConfig::range, "Range Optimization", 12, 0, 12, anyValue},
    {kNumberofRemotes, Field::NumberofRemotes, &RadioConfig::numberofRemotes,
     "Max Number of Remotes", kAnyHex, 0, 62, anyValue},
    {kRedundantTransmit, Field::RedundantTransmit, &RadioConfig::redundantTransmit,
     "Redundant Transmit", 1, 0, 1, anyValue},
    {kBanner, Field::Banner, &RadioConfig::banner, "Banner Display", 1, 0, 1, anyValue},
    {kEscapeSeq, Field::EscapeSeq, &RadioConfig::escapeSeq, "Escape Sequence", 1, 0, 1, anyValue},
    {kAccessMode, Field::AccessMode, &RadioConfig::accessMode, "Access Mode", kAnyHex, 0, 3,
     anyValue},
    {kBaseDCD, Field::BaseDCD, &RadioConfig::baseDCD, "Base DCD Mode", 1, 0, 1, anyValue},
    {kMaximumPacket, Field::MaximumPacket, &RadioConfig::maximumPacket, "Maximum Packet Size",
     kAnyHex, 0, 208, anyValue},
    {kRepeaterNetwork, Field::RepeaterNetwork, &RadioConfig::repeaterNetwork,
     "Repeater Network Number", kAnyHex, 0, 62,
     [](int model, int v) { return v < NetworkNumberCount(model); }},
};

constexpr int kRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

bool isNumber(std::string_view field) {
  int v = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  return !field.empty() && ec == std::errc() && end == field.data() + field.size();
}

// 28 comma-ended numbers; the last may lack its comma. A line end after them is what an editor
// leaves and is not part of the text.
bool wellFormed(std::string_view text, bool& lastMissing) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  int fields = 0;
  for (auto comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    if (!isNumber(text.substr(0, comma)) || ++fields > kSettingsTextValues) return false;
    text.remove_prefix(comma + 1);
  }
  lastMissing = fields == kSettingsTextValues - 1;
  if (lastMissing) return isNumber(text);
  return fields == kSettingsTextValues && text.empty();
}

bool within(int v, int lowest, int highest) { return v == -1 || (v >= lowest && v <= highest); }

bool oneOf(int v, std::initializer_list<int> allowed) {
  for (int a : allowed)
    if (v == a) return true;
  return false;
}

// Values that no read-out and no program state can give. Whatever a radio reported is
// plausible: every file the program writes loads back.
bool plausible(const Values& v) {
  for (const PlainRow& row : kPlainRows)
    if (!within(v[row.index], 0, row.readout)) return false;
  if (!oneOf(v[kBasePanel], {0, 1, 3}) || !oneOf(v[kRemotePanel], {0, 1, 2})) return false;
  if (v[kBasePanel] != 0 && v[kRemotePanel] != 0) return false;
  // The rate the radio answered at: a saved setup or the port dialog may give any.
  if (v[kBaudRate] < 0) return false;
  const bool noProtocol = v[kTransparent] == -1;
  int chosen = 0;
  for (Index i : {kTransparent, kModbus, kDnp3}) {
    if ((v[i] == -1) != noProtocol || !within(v[i], 0, 1)) return false;
    chosen += v[i] == 1;
  }
  if (chosen > 1) return false;
  return oneOf(v[kPointPoint], {0, 1}) && oneOf(v[kPointMultiPoint], {0, 1}) &&
         !(v[kPointPoint] == 1 && v[kPointMultiPoint] == 1);
}

Values valuesOf(std::string text) {
  Values v{};
  for (int& value : v) value = NextConfigValue(text);
  return v;
}

// The family whose radios write such a file, 0 when the values do not tell.
int fileFamily(const Values& v) {
  const bool two = v[kBasePanel] == 3 || v[kRemotePanel] == 2 || v[kAccessMode] != -1 ||
                   v[kRepeaterNetwork] != -1;
  const bool one = v[kProtocolMode] != -1 || v[kRedundantTransmit] != -1;
  return two == one ? 0 : two ? 2 : 1;
}

int unitTypeOf(const Values& v) {
  switch (v[kBasePanel]) {
    case 1: return kBase;
    case 3: return kRoot;
  }
  switch (v[kRemotePanel]) {
    case 1: return kRemote;
    case 2: return kRepeater;
  }
  return -1;
}

class Loader {
 public:
  Loader(RadioConfig& c, const Values& v, const Values& own) : c_(c), v_(v), own_(own) {}

  std::vector<std::string> run() {
    unitType();
    routerMode();
    serialProtocol();
    baudRate();
    for (const PlainRow& row : kPlainRows) plain(row);
    return skipped_;
  }

 private:
  // Named only when the file asks for something other than what the radio already has.
  void skip(std::initializer_list<Index> places, const char* name) {
    for (Index i : places)
      if (v_[i] != own_[i]) {
        skipped_.push_back(name);
        return;
      }
  }

  void unitType() {
    const int type = unitTypeOf(v_);
    if (type < 0) return;
    const bool repeaterSide = type == kRoot || type == kRepeater;
    if (!c_.unitType.read || (repeaterSide && c_.RadioFamily != 2))
      return skip({kBasePanel, kRemotePanel}, "Unit Type");
    c_.unitType.edited = type;
    // On family 2 the Standard / Repeater Mode buttons are part of the unit type.
    if (c_.RadioFamily == 2) {
      c_.pointPointChecked = !repeaterSide;
      c_.pointMultiPointChecked = repeaterSide;
    }
  }

  // Family 1 only: the same two flags mean Standard / Repeater Mode on family 2.
  void routerMode() {
    if (v_[kPointPoint] == 0 && v_[kPointMultiPoint] == 0) return;
    const int family = fileFamily(v_);
    if (c_.RadioFamily == 2) {
      if (family == 1) skip({kPointPoint, kPointMultiPoint}, "Point-Point / Point-MultiPoint");
      return;
    }
    if (family == 2 || !Offered(c_, Field::RouterMode))
      return skip({kPointPoint, kPointMultiPoint}, "Point-Point / Point-MultiPoint");
    c_.pointPointChecked = v_[kPointPoint] != 0;
    c_.pointMultiPointChecked = v_[kPointMultiPoint] != 0;
  }

  void serialProtocol() {
    if (v_[kTransparent] == -1) return;
    if (!c_.protocolSupported()) return skip({kTransparent, kModbus, kDnp3}, "Serial Protocol");
    c_.transparentChecked = v_[kTransparent] == 1;
    c_.modbusChecked = v_[kModbus] == 1;
    c_.dnp3Checked = v_[kDnp3] == 1;
  }

  void baudRate() {
    const int rate = v_[kBaudRate];
    if (rate == 0) return;
    const std::string text = std::to_string(rate);
    const bool listed = std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates);
    if (rate != own_[kBaudRate] &&
        (!Offered(c_, Field::BaudRate) || !listed ||
         !BaudrateRefusal(c_.RadioModel, text, c_.protocolSupported()).empty()))
      return skip({kBaudRate}, "BaudRate");
    c_.baudRateText = text;
  }

  // The radio's own value always goes back, even one its controls cannot choose: a file saved
  // from this radio loads back with nothing changed. Another value needs a control to hold it.
  void plain(const PlainRow& row) {
    const int value = v_[row.index];
    if (value == -1) return;
    if (value != own_[row.index] &&
        (!Offered(c_, row.field) || !within(value, row.lowest, row.highest) ||
         !row.fits(c_.RadioModel, value)))
      return skip({row.index}, row.name);
    (c_.*row.setting).edited = value;
  }

  RadioConfig& c_;
  const Values& v_;
  const Values& own_;
  std::vector<std::string> skipped_;
};
}  // namespace

SettingsLoad LoadSettingsText(RadioConfig& c, std::string_view text) {
  bool lastMissing = false;
  if (!wellFormed(text, lastMissing)) return {};
  const Values values = valuesOf(std::string(text));
  if (!plausible(values)) return {};
  Values own = valuesOf(ConfigSnapshot(c));
  // A value the file does not hold is not named as left out.
  if (lastMissing) own[kRepeaterNetwork] = values[kRepeaterNetwork];
  return {true, Loader(c, values, own).run()};
}
