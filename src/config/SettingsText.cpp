#include "SettingsText.h"

#include <charconv>

namespace {
int known(const Setting& v) { return v.read ? v.confirmed : -1; }
}  // namespace

std::string ConfigSnapshot(const RadioConfig& s) {
  // A unit type that was not read selects neither panel.
  const int type = s.unitType.read ? s.unitType.confirmed : -1;
  const int basePanel = type == kBase ? 1 : type == kRoot ? 3 : 0;
  const int remotePanel = type == kRemote ? 1 : type == kRepeater ? 2 : 0;
  const int values[kSettingsTextValues] = {
      basePanel,
      remotePanel,
      known(s.networkNumber),
      s.confirmedBaudRate,
      known(s.serialPortSettings),
      s.confirmedTransparent,
      s.confirmedModbus,
      s.confirmedDnp3,
      s.confirmedPointPoint,
      s.confirmedPointMultiPoint,
      known(s.transmitDelay),
      known(s.minimumPacket),
      known(s.baseSlot),
      known(s.hopDuration),
      known(s.power),
      known(s.frequency),
      known(s.protocolMode),
      known(s.networkKey),
      known(s.roamingMode),
      known(s.range),
      known(s.numberofRemotes),
      known(s.redundantTransmit),
      known(s.banner),
      known(s.escapeSeq),
      known(s.accessMode),
      known(s.baseDCD),
      known(s.maximumPacket),
      known(s.repeaterNetwork),
  };
  std::string text;
  for (int v : values) text += std::to_string(v) + ",";
  return text;
}

int NextConfigValue(std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return 0;
  const std::string field = text.substr(0, comma);
  text.erase(0, comma + 1);
  int v = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return 0;
  return v;
}
