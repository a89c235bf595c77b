// SPDX-License-Identifier: Apache-2.0
#include "TestClock.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>

#include "CommPort.h"

namespace {
// Only "sim" itself or a name that starts with "sim:" counts as simulated, so "simulator" does
// not.
bool simulated(const std::string& target) { return target == "sim" || target.starts_with("sim:"); }
}  // namespace

std::unique_ptr<VirtualTime> VirtualTimeForTests(bool watchesAdapters) {
  if (qEnvironmentVariable("QLWIZARD_VIRTUAL_TIME") != "1") return nullptr;
  const PortMap& map = CurrentPortMap();
  // An empty port map counts as not simulated, so virtual time needs at least one port, and every
  // port must be simulated.
  const bool allSimulated =
      !map.empty() &&
      std::all_of(map.begin(), map.end(), [](const auto& port) { return simulated(port.second); });
  // Watching USB adapters is refused even when every listed port is simulated.
  if (!allSimulated || watchesAdapters) {
    std::fprintf(stderr,
                 "QLWIZARD_VIRTUAL_TIME ignored: a port of this run is not a simulated one\n");
    return nullptr;
  }
  return std::make_unique<VirtualTime>();
}
