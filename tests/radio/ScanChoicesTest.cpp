// SPDX-License-Identifier: Apache-2.0
// The scan choices come from init.ini and qlwizard.dat without touching the process's own
// preferences: a window that starts a station keeps what it chose for this run.
#include <gtest/gtest.h>

#include <fstream>

#include "PrefsGuard.h"
#include "ScanChoices.h"
#include "ScratchDirectory.h"

namespace {
void writeFile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string setupNaming(char port, uint8_t byteSize) {
  CommSettingsRecord line{};
  DefaultCommSettings(line);
  line.BaudRate = 19200;
  line.ByteSize = byteSize;
  const CommSettingsBytes b = SerialiseCommSettings(line);
  SavedSetup s;
  s.lineSettings.assign(b.begin(), b.end());
  s.flags[kOptionFlags] = 0;  // "Check Comm Ports on Bootup" not marked
  s.port = port;
  return EncodeSavedSetup(s);
}
}  // namespace

TEST(ScanChoices, InitIniIsReturnedAndTheRunsOwnPreferencesStay) {
  const PrefsGuard guard;
  const ScratchDirectory dir("scan-choices");
  std::string ini = DefaultIniText();
  const std::size_t at = ini.find("AutoDetect=1");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, 12, "AutoDetect=0");
  writeFile(kIniFileName, ini);
  Prefs.AutoDetect = 1;  // chosen for this run only

  const ScanChoices choices = LoadScanChoices(Prefs);
  EXPECT_EQ(choices.prefs.AutoDetect, 0);
  EXPECT_EQ(Prefs.AutoDetect, 1);
}

TEST(ScanChoices, WithoutInitIniTheCurrentPreferencesHold) {
  const PrefsGuard guard;
  const ScratchDirectory dir("scan-choices");
  Prefs.ErrorLevel = 150;
  EXPECT_EQ(LoadScanChoices(Prefs).prefs.ErrorLevel, 150);
}

TEST(ScanChoices, TheSavedSetupNamesPortRateAndWordLength) {
  const PrefsGuard guard;
  const ScratchDirectory dir("scan-choices");
  writeFile(kSetupFileName, setupNaming('2', 7));
  const ScanChoices c = LoadScanChoices(Prefs);
  EXPECT_EQ(c.savedPort, "COM3");
  EXPECT_TRUE(c.inputs.setupLoaded);
  EXPECT_EQ(c.inputs.savedRate, 19200u);
  EXPECT_EQ(c.dataBits, 7);
  EXPECT_FALSE(c.inputs.dropSilentPorts);
  EXPECT_EQ(c.inputs.rates.front(), "1200");
  EXPECT_EQ(c.inputs.rates.back(), "115200");

  // A port character that names no port: the marks count, the line settings do not.
  writeFile(kSetupFileName, setupNaming('x', 7));
  const ScanChoices unnamed = LoadScanChoices(Prefs);
  EXPECT_TRUE(unnamed.savedPort.isEmpty());
  EXPECT_FALSE(unnamed.inputs.setupLoaded);
  EXPECT_FALSE(unnamed.inputs.dropSilentPorts);
  EXPECT_EQ(unnamed.dataBits, 8);
}
