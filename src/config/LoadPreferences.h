// SPDX-License-Identifier: Apache-2.0
#pragma once
// Loading init.ini into the process-wide preferences (Prefs) and the Properties dialog's
// spinners. Runs when the main window is first shown, on a restart of the radio search and on
// File > "&Reload INI".
#include <optional>

// What the main window shows after a load.
struct PreferencePages {
  bool parameterPages;  // show (true) or hide the Parameters, Network and Protocol pages
  bool ruvUru;          // true: make the RuvUru page visible; false: leave it as it is
};

// Reads init.ini, or creates it with the default lines when it is missing. When the file exists
// but cannot be read whole, the user is told, nothing changes and the result is empty.
std::optional<PreferencePages> LoadPreferences();
