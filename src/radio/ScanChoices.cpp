// SPDX-License-Identifier: Apache-2.0
#include "ScanChoices.h"

#include "PortMap.h"
#include "RadioIdentity.h"
#include "WholeFile.h"

namespace {
// The window's rate list, tried in this order after the saved rate.
std::vector<std::string> rateList() {
  std::vector<std::string> rates;
  for (const int rate : ListedRates()) rates.push_back(std::to_string(rate));
  return rates;
}
}  // namespace

SetupRead ReadSetupFile() {
  std::string bytes;
  if (ReadWholeFile(kSetupFileName, bytes, kMaxSetupFileSize) != FileRead::Ok) return {};
  const DecodedSetup d = DecodeSavedSetup(bytes);
  return {d.state, d.setup, SetupPortIndex(d.setup.port)};
}

CommSettingsRecord SavedLineSettings(const SavedSetup& setup, const CommSettingsRecord& current) {
  CommSettingsBytes b = SerialiseCommSettings(current);
  for (std::size_t i = 0; i < setup.lineSettings.size() && i < b.size(); ++i)
    b[i] = static_cast<uint8_t>(setup.lineSettings[i]);
  return ParseCommSettings(b);
}

ScanChoices LoadScanChoices(const Preferences& current) {
  ScanChoices choices;
  choices.prefs = current;
  // A file beyond its bound is not read, as the window does not read it.
  std::string ini;
  if (ReadWholeFile(kIniFileName, ini, kMaxIniFileSize) == FileRead::Ok)
    choices.prefs = ParsePreferences(ini).prefs;

  choices.inputs.rates = rateList();
  // "Check Comm Ports on Bootup" is marked until a saved setup says otherwise.
  choices.inputs.dropSilentPorts = true;
  const SetupRead r = ReadSetupFile();
  if (r.state == SetupDecode::Truncated) return choices;
  choices.inputs.dropSilentPorts = (r.setup.flags[kOptionFlags] >> 1) & 1;
  // As in the window: the line settings count only from a setup read whole that names a port.
  if (r.state != SetupDecode::Ok || r.portIndex < 0 || r.portIndex >= kMaxScannedPort)
    return choices;
  CommSettingsRecord defaults{};
  DefaultCommSettings(defaults);
  const CommSettingsRecord saved = SavedLineSettings(r.setup, defaults);
  choices.savedPort = "COM" + QString::number(r.portIndex + 1);
  choices.inputs.setupLoaded = true;
  choices.inputs.savedRate = saved.BaudRate;
  choices.inputs.savedParity = saved.Parity;
  choices.dataBits = saved.ByteSize == 7 ? 7 : 8;
  return choices;
}
