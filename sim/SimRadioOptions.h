// SPDX-License-Identifier: Apache-2.0
#pragma once
// What distinguishes one simulated radio from another: its model, unit type, the line settings
// it listens at, its variant, identity and the faults it is built with. The same keys serve the
// in-process radio ("sim:model=4,unit=1" in comports.ini) and radiosim ("--model=4 --unit=1").
#include <cstdint>
#include <map>
#include <set>
#include <string>

enum class SimVariant { Standard, IORadio, SEM };

struct SimRadioOptions {
  int modelCode = 1;  // 0..6, as the radio answers "zn?"
  int unitType = 0;   // 0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT (2 and 3: family 2)
  uint32_t rate = 0;  // 0: 9600 (standard) or 38400 (IORadio, SEM)
  int format = 0;     // character format as the "qs" code 0..8 (0 is 8-N-1)
  SimVariant variant = SimVariant::Standard;
  std::string serial = "123456";      // six hexadecimal digits, answered in pairs by zh? zm? zl?
  bool escapeUnlimited = false;       // "zc": honour ":krx6310" once after reset, or always
  bool banner = true;                 // "zb"
  std::set<std::string> unsupported;  // two-letter commands answered with "Error"
  std::set<std::string> refused;      // read as usual, but every write answered with "Error"
  // Fault: after each store the first query of each of these answers a value other than the
  // one the radio holds (the read-back after a store finds a difference).
  std::set<std::string> misread;
  // Stored values given at start, whatever the command's write range (a radio whose firmware
  // allows more): name -> value.
  std::map<std::string, int> stored;
  int linkQuality = 100;  // percent of good packets in the test streams
  int driftSeconds = 0;   // not 0: the quality falls to 10 % and back in this period
  bool dsr = true;        // the cable carries DSR
  bool cts = true;        // the cable carries CTS
  bool linked = true;     // linked to the partner radio (DCD)
  bool power = true;      // false: starts plugged out (no lines, hears nothing)
  bool ctsStuck = false;  // fault: CTS stays on after "kb1" whatever RTS does
  int channels = 50;      // hop channels of the RSSI scan, 10..86
  // Not -1: the bi-directional stream is good only while "dx" lies in this range (inclusive)
  // and has no good packet otherwise.
  int dxGoodFirst = -1, dxGoodLast = -1;
  // Its bytes take their time on the line and it answers once what it received has arrived
  // and it has processed it; unpaced it answers at once (tests that need instant replies).
  bool paced = true;
  int delayMs = 1;  // processing time before an answer, when paced
};

// Parses "key=value,key=value" (an empty text gives the defaults). On failure returns false
// and names the offending key or value in `error`.
bool ParseSimRadioOptions(const std::string& text, SimRadioOptions& options, std::string& error);

// One line per key, for usage texts.
extern const char* const kSimRadioOptionHelp;

// Line settings of the "qs" codes 0..8: 8-N-1, 8-O-1, 8-E-1, 7-N-2, 7-E-2, 7-O-2, 7-N-1,
// 7-E-1, 7-O-1.
inline constexpr int kFormatCount = 9;
