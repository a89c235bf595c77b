// SPDX-License-Identifier: Apache-2.0
#include "ScanOrder.h"

ScanVerdict JudgeScan(const std::vector<PortScanState>& ports) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    // A port still running ahead of every found one may yet hold the answer, so nothing is
    // settled.
    if (ports[i] == PortScanState::Running) return {};
    if (ports[i] == PortScanState::Found) return {true, static_cast<int>(i)};
  }
  // Every port showed no radio: settled, with no winner.
  return {true, -1};
}

bool ScanMoot(const std::vector<PortScanState>& ports, std::size_t index) {
  for (std::size_t i = 0; i < index && i < ports.size(); ++i)
    if (ports[i] == PortScanState::Found) return true;
  return false;
}
