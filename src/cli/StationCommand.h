// SPDX-License-Identifier: Apache-2.0
#pragma once
// `station`: serves radios plugged in one after another until Ctrl+C, a line per unit.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "Station.h"

struct StationCommand {
  Station::Inputs inputs;
  bool json = false;
};

extern const char* const kStationHelp;

// One unit's terminal line: PASS or FAIL (green or red when `colour`), the slot, the radio, what
// was done or why it failed, and the running count.
QString UnitLine(const UnitReport& unit, const StationCounts& counts, bool colour);

// Runs the station until Ctrl+C (or until it cannot start); `out` writes to stdout, and
// `outputFailed` says that a write did not go through (the reader went away): the station then
// stops as on Ctrl+C. The exit code is 0 when every unit passed, otherwise the worst unit's.
int RunStation(const StationCommand& command, const std::function<void(const std::string&)>& out,
               const std::function<bool()>& outputFailed);
