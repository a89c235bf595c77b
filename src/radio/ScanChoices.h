// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the start-up scan takes from the files the window keeps in the current directory:
// init.ini (the radio variant, the log's detail) and qlwizard.dat (the saved port, rate and
// word length, and whether ports without DSR and CTS are passed over). The tool reads them and
// never writes them, so the window's own choices stay as the window left them.
#include <QString>

#include "Discovery.h"

struct ScanChoices {
  DiscoveryInputs inputs;
  QString savedPort;  // "COMn", empty when none was saved
  int dataBits = 8;
};

// Loads init.ini into Prefs and returns the saved scan choices.
ScanChoices LoadScanChoices();
