// SPDX-License-Identifier: Apache-2.0
// A .cfg file is whatever the user picks: any bytes must load or be refused without reading past
// the end, a refused text must leave the record exactly as it was, and loading never touches
// what the radio confirmed (only the next apply does).
// Input: one byte choosing the radio (model, family, unit type), the rest is the file text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ParameterTable.h"
#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// A radio as the read-out leaves it: every value read, nothing changed.
RadioConfig readRadio(uint8_t choice) {
  static const int models[][2] = {{6310, 1}, {6311, 1}, {6350, 1}, {420, 2}};
  RadioConfig c;
  c.RadioModel = models[choice % 4][0];
  c.RadioFamily = models[choice % 4][1];
  c.identityRead = true;
  for (Setting* s : {&c.networkNumber,
                     &c.serialPortSettings,
                     &c.frequency,
                     &c.roamingMode,
                     &c.banner,
                     &c.escapeSeq,
                     &c.baseDCD,
                     &c.transmitDelay,
                     &c.networkKey,
                     &c.power,
                     &c.numberofRemotes,
                     &c.hopDuration,
                     &c.baseSlot,
                     &c.packetRetry,
                     &c.minimumPacket,
                     &c.maximumPacket,
                     &c.protocolMode,
                     &c.redundantTransmit,
                     &c.accessMode,
                     &c.repeaterNetwork,
                     &c.range})
    s->take(1);
  c.hopDuration.take(144);
  c.baudRate.take(9600);
  c.unitType.take((choice >> 2) % 4);
  c.routerMode.take((choice >> 4) & 1);
  c.routerMode.read = c.RadioFamily == 1;
  c.serialProtocol.take(0);  // Transparent
  return c;
}

// Every edited value.
std::string edited(const RadioConfig& c) {
  std::string t;
  for (const Parameter& p : Parameters()) t += std::to_string((c.*p.setting).edited) + ",";
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RadioConfig c = readRadio(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string confirmedBefore = ConfigSnapshot(c), editedBefore = edited(c);
  const SettingsLoad load = LoadSettingsText(c, text);
  check(ConfigSnapshot(c) == confirmedBefore);
  if (!load.loaded) check(edited(c) == editedBefore && load.skipped.empty());
  for (const std::string& name : load.skipped) check(!name.empty());
  return 0;
}
