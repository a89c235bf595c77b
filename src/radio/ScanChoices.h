// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the start-up scan takes from the files the window keeps in the current directory:
// init.ini (the radio variant, the log's detail) and qlwizard.dat (the saved port, rate and
// word length, and whether ports without DSR and CTS are passed over). The tool reads them and
// never writes them, so the window's own choices stay as the window left them.
#include <QString>

#include "CommSettings.h"
#include "Discovery.h"
#include "Preferences.h"
#include "SavedSetup.h"

struct ScanChoices {
  DiscoveryInputs inputs;
  QString savedPort;  // "COMn", empty when none was saved
  int dataBits = 8;
  // init.ini's preferences, which the radios' work follows.
  Preferences prefs;
};

// The scan choices and init.ini's preferences (`current` when init.ini cannot be read). Writes
// no global: a window that starts a station keeps its own preferences for this run.
ScanChoices LoadScanChoices(const Preferences& current);

// qlwizard.dat read and decoded, as the window and the scan both take it. A file that cannot be
// read counts as truncated: nothing of it is taken.
struct SetupRead {
  SetupDecode state = SetupDecode::Truncated;
  SavedSetup setup;
  int portIndex = -1;  // the port list entry the setup names, -1 for none
};
SetupRead ReadSetupFile();
// The saved line settings laid over `current`: a saved record of another length changes only
// what it covers.
CommSettingsRecord SavedLineSettings(const SavedSetup& setup, const CommSettingsRecord& current);
