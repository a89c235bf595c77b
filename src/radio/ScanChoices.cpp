// SPDX-License-Identifier: Apache-2.0
#include "ScanChoices.h"

#include "CommSettings.h"
#include "PortMap.h"
#include "Preferences.h"
#include "SavedSetup.h"
#include "WholeFile.h"

namespace {
// A file beyond its bound is not read, as the window does not read it.
bool readSmallFile(const char* name, std::size_t maxSize, std::string& text) {
  return ReadWholeFile(name, text, maxSize) == FileRead::Ok;
}

// The window's rate list, tried in this order after the saved rate.
std::vector<std::string> rateList() {
  return {"1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600", "115200"};
}
}  // namespace

ScanChoices LoadScanChoices() {
  std::string ini;
  if (readSmallFile(kIniFileName, kMaxIniFileSize, ini)) Prefs = ParsePreferences(ini).prefs;

  ScanChoices choices;
  choices.inputs.rates = rateList();
  // "Check Comm Ports on Bootup" is marked until a saved setup says otherwise.
  choices.inputs.dropSilentPorts = true;
  std::string bytes;
  if (!readSmallFile(kSetupFileName, kMaxSetupFileSize, bytes)) return choices;
  const DecodedSetup d = DecodeSavedSetup(bytes);
  if (d.state == SetupDecode::Truncated) return choices;
  choices.inputs.dropSilentPorts = (d.setup.flags[kOptionFlags] >> 1) & 1;
  const int index = SetupPortIndex(d.setup.port);
  // As in the window: the line settings count only from a setup read whole that names a port.
  if (d.state != SetupDecode::Ok || index < 0 || index >= kMaxScannedPort) return choices;
  CommSettingsRecord base{};
  DefaultCommSettings(base);
  CommSettingsBytes b = SerialiseCommSettings(base);
  for (std::size_t i = 0; i < d.setup.lineSettings.size() && i < b.size(); ++i)
    b[i] = static_cast<uint8_t>(d.setup.lineSettings[i]);
  const CommSettingsRecord saved = ParseCommSettings(b);
  choices.savedPort = "COM" + QString::number(index + 1);
  choices.inputs.setupLoaded = true;
  choices.inputs.savedRate = saved.BaudRate;
  choices.inputs.savedParity = saved.Parity;
  choices.dataBits = saved.ByteSize == 7 ? 7 : 8;
  return choices;
}
