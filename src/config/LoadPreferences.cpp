// SPDX-License-Identifier: Apache-2.0
#include "LoadPreferences.h"

#include <QCoreApplication>
#include <string>

#include "Config.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "SaveFile.h"
#include "WholeFile.h"

namespace {
void storeThresholds(const Thresholds& t) {
  if (ConfigForm) ConfigForm->setThresholds(t);
}

PreferencePages createDefaultFile() {
  // A file that cannot be created is not reported: the defaults are in use, and OK in the
  // Properties dialog reports the missing file.
  ReplaceFile(kIniFileName, DefaultIniText());
  Prefs = NewFilePreferences(Prefs.RFToolsOnly);
  storeThresholds(Thresholds{});
  return {true, false};
}
}  // namespace

std::optional<PreferencePages> LoadPreferences() {
  std::string text;
  switch (ReadWholeFile(kIniFileName, text, kMaxIniFileSize)) {
    case FileRead::Missing: return createDefaultFile();
    case FileRead::Unreadable:
    case FileRead::TooLarge:
      // The file is left in place: the fault may pass, and the user's values are in it.
      ShowMessage(
          QCoreApplication::translate("TConfigForm", "Error.  Please close program and try again"),
          QCoreApplication::translate("TConfigForm", "INI File Corrupted"));
      return std::nullopt;
    case FileRead::Ok: break;
  }
  ParsedPreferences parsed = ParsePreferences(text);
  Prefs = parsed.prefs;
  storeThresholds(parsed.thresholds);
  WriteLogFile("Error Level: ", false);
  WriteLogFile(std::to_string(Prefs.ErrorLevel), true);
  return PreferencePages{Prefs.RFToolsOnly == 0, Prefs.FullShow >= 3};
}
