// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which radio a scan of every port at once settles on: the one the port-after-port scan would
// find, on the first port of the list that has a radio. A port further down the list that
// answers first waits until every port before it has shown it has none.
#include <cstddef>
#include <vector>

enum class PortScanState { Running, Found, NoRadio };

struct ScanVerdict {
  bool settled = false;  // nothing still running can change the answer
  int winner = -1;       // list index of the port whose radio is the answer; -1 for none
};

// The ports in list order.
ScanVerdict JudgeScan(const std::vector<PortScanState>& ports);
// True when an earlier port has found a radio: this port can no longer be the answer.
bool ScanMoot(const std::vector<PortScanState>& ports, std::size_t index);
