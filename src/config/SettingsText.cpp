// SPDX-License-Identifier: Apache-2.0
#include "SettingsText.h"

#include <array>
#include <charconv>

#include "ParameterTable.h"

namespace {
int known(const Setting& v) { return v.read ? v.confirmed : -1; }

// A parameter's places in the text, from its confirmed value.
void putValue(std::array<int, kSettingsTextValues>& values, const RadioConfig& s,
              const Parameter& p) {
  int* place = &values[static_cast<std::size_t>(p.filePlace)];
  const Setting& v = s.*p.setting;
  switch (p.field) {
    case Field::UnitType: {
      // A unit type that was not read selects neither panel.
      const int type = known(v);
      place[0] = type == kBase ? 1 : type == kRoot ? 3 : 0;
      place[1] = type == kRemote ? 1 : type == kRepeater ? 2 : 0;
      return;
    }
    case Field::SerialProtocol:
      // One flag per button: Transparent, Modbus, DNP3; -1 on all three without the command.
      for (int i = 0; i < 3; ++i) place[i] = v.read ? v.confirmed == i : -1;
      return;
    case Field::RouterMode:
      // Point-Point, Point-MultiPoint: both 0 when the radio matched neither.
      place[0] = v.confirmed == 1;
      place[1] = v.confirmed == 0;
      return;
    case Field::BaudRate: place[0] = v.confirmed; return;
    default: place[0] = known(v);
  }
}
}  // namespace

std::string ConfigSnapshot(const RadioConfig& s) {
  std::array<int, kSettingsTextValues> values{};
  for (const Parameter& p : Parameters())
    if (p.filePlace >= 0) putValue(values, s, p);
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
