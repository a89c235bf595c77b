#include "SettingsText.h"

#include <charconv>

std::string ConfigSnapshot(const RadioSettings& s) {
  const int type = s.unitType.confirmed;
  const int basePanel = type == kBase ? 1 : type == kRoot ? 3 : 0;
  const int remotePanel = type == kRemote ? 1 : type == kRepeater ? 2 : 0;
  const int values[kSettingsTextValues] = {
      basePanel,
      remotePanel,
      s.networkNumber.confirmed,
      s.confirmedBaudRate,
      s.serialPortSettings.confirmed,
      s.confirmedTransparent,
      s.confirmedModbus,
      s.confirmedDnp3,
      s.confirmedPointPoint,
      s.confirmedPointMultiPoint,
      s.transmitDelay.confirmed,
      s.minimumPacket.confirmed,
      s.baseSlot.confirmed,
      s.hopDuration.confirmed,
      s.power.confirmed,
      s.frequency.confirmed,
      s.protocolMode.confirmed,
      s.networkKey.confirmed,
      s.roamingMode.confirmed,
      s.range.confirmed,
      s.numberofRemotes.confirmed,
      s.redundantTransmit.confirmed,
      s.banner.confirmed,
      s.escapeSeq.confirmed,
      s.accessMode.confirmed,
      s.baseDCD.confirmed,
      s.maximumPacket.confirmed,
      s.repeaterNetwork.confirmed,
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
