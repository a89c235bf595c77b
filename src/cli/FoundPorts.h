// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the tool last found a radio on each port, so the next run's scan of that port starts
// there: lastfound.ini beside init.ini, one line "COMn=RATE,DATABITS,PARITY" (the parity as its
// Win32 code) per port. The tool's own file: the window's saved setup (qlwizard.dat) keeps its
// meaning. A memory gone stale only moves the scan's first step; the scan goes on through the
// rate list as ever.
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ScanChoices.h"

struct FoundAt {
  uint32_t rate = 0;
  int dataBits = 8;
  uint8_t parity = 0;
  bool operator==(const FoundAt&) const = default;
};
using FoundPorts = std::map<QString, FoundAt>;

inline constexpr const char* kFoundPortsFile = "lastfound.ini";

// Lines that do not read as a port's memory are left out.
FoundPorts ParseFoundPorts(std::string_view text);
std::string FoundPortsText(const FoundPorts& ports);
// The file in the current folder (missing, unreadable or too large: no memory).
FoundPorts LoadFoundPorts();
// Replaces the file (links planted beside it are not followed); false when it failed.
bool SaveFoundPorts(const FoundPorts& ports);

// The scan of one port starts at the remembered rate and format.
void StartScanAt(ScanChoices& scan, const FoundAt& at);
