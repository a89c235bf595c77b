// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the RF tools write to the radio to start and stop their test streams. A command goes
// out as its characters in one write and its CR in a second; write results are ignored.
#include <string>
#include <vector>

#include "Preferences.h"

class CommPort;

enum class RfTool { None, Range, KD1, KD6, RSSI };

struct WireStep {
  std::string bytes;  // written in one call
  int pauseMs = 0;    // then waited
};

// The IORadio prefix ("krx6" and a pause) that takes the radio into configuration mode before
// the receive-only test and the RSSI scan; empty for the other tools and variants.
std::vector<WireStep> WakeTraffic(RfTool tool, RadioVariant variant);
// The start commands of the packet tests and the RSSI scan, after the prefix.
std::vector<WireStep> StartTraffic(RfTool tool, int model);
// What every stop writes: "ky0" on models 420 and 6350, "kd0", and ESC in the IORadio variant.
std::vector<WireStep> StopTraffic(int model, RadioVariant variant);
// Writes the steps on the open port with their pauses (window events run meanwhile).
void SendTraffic(CommPort& port, const std::vector<WireStep>& steps);

// Models 420 and 6350 arm their bi-directional stream with "ky1" and end it with "ky0".
bool UsesKyCommands(int model);
