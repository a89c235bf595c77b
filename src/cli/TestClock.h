// SPDX-License-Identifier: Apache-2.0
#pragma once
// For tests of the tool with simulated radios only: QLWIZARD_VIRTUAL_TIME=1 runs the protocol's
// pauses and the simulated radios' delays on virtual time (WaitClock.h), so they take no wall
// time and no machine load can stretch or reorder them. It is honoured only when every port
// the run can open is a simulated one ("sim" in comports.ini, no USB adapters watched): a real
// radio always has real time. Otherwise it is ignored with a line on stderr.
#include <memory>

#include "WaitClock.h"

// The virtual time asked for (held until the run ends), or none. Call after the port map is
// loaded; `watchesAdapters`: the run may open USB adapters as they are plugged in.
std::unique_ptr<VirtualTime> VirtualTimeForTests(bool watchesAdapters);
