// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "ScanOrder.h"

namespace {
// One-letter names keep each case's row of port states readable at a glance.
constexpr auto R = PortScanState::Running;
constexpr auto F = PortScanState::Found;
constexpr auto N = PortScanState::NoRadio;
}  // namespace

// A verdict settles once the lowest-index Found port has only NoRadio ports before it. It also
// settles when no port can still find a radio, either because all are NoRadio or because there are
// none. The winner stays -1 unless a Found port is chosen.
TEST(JudgeScan, TheFirstPortWithARadioWinsOnceEveryPortBeforeItHasNone) {
  const struct {
    const char* what;
    std::vector<PortScanState> ports;
    bool settled;
    int winner;
  } cases[] = {
      {"no port", {}, true, -1},
      {"all still running", {R, R, R}, false, -1},
      {"a later port answered first: it waits", {R, F, R}, false, -1},
      {"the earlier port has none: the later one is taken", {N, F, R}, true, 1},
      {"two radios: the earlier one wins", {N, F, F}, true, 1},
      {"the first port wins at once", {F, R, F}, true, 0},
      {"an earlier port still running holds the answer", {N, R, N, F}, false, -1},
      {"no radio anywhere", {N, N, N}, true, -1},
      {"the last port of nine", {N, N, N, N, N, N, N, N, F}, true, 8},
  };
  for (const auto& c : cases) {
    const ScanVerdict v = JudgeScan(c.ports);
    EXPECT_EQ(v.settled, c.settled) << c.what;
    EXPECT_EQ(v.winner, c.winner) << c.what;
  }
}

// Ports 3 and 4 come after the Found port at index 2 and are moot. The Found port itself and the
// ports before it, running or not, are not moot.
TEST(ScanMoot, OnlyPortsAfterAFoundRadioAreMoot) {
  const std::vector<PortScanState> ports{N, R, F, R, F};
  const bool moot[] = {false, false, false, true, true};
  for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(ScanMoot(ports, i), moot[i]) << i;
}
