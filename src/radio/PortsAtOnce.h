// SPDX-License-Identifier: Apache-2.0
#pragma once
// Scanning every port of a list at once, each port on a thread of its own, for the answer the
// port-after-port scan gives (ScanOrder.h). Knows no window and no port: each port's work comes
// in as a function, its progress goes back to the calling thread, and the calling thread writes
// each port's log lines, port by port in list order, once the scan has ended.
#include <QString>
#include <functional>

#include "Discovery.h"
#include "ScanOrder.h"

class CommPort;

// One port's part, run on its own thread.
struct PortTask {
  int index = 0;  // in the list
  QString name;   // "COMn"
  // True once the port is no longer needed or the scan is cancelled: the work ends at once.
  std::function<bool()> stopped;
  // An attempt starts at this rate and parity.
  std::function<void(uint32_t rate, uint8_t parity)> trying;
  // A rate step has failed.
  std::function<void()> step;
};
using PortScan = std::function<ScanEnd(const PortTask& task)>;

// Everything here is called on the calling thread.
struct AtOnceLink {
  // Asked between two looks at the ports (every few milliseconds).
  std::function<bool()> cancelled = [] { return false; };
  // One failed rate step of any port.
  std::function<void()> step = [] {};
  // A port's progress changed.
  std::function<void(int index, const PortProgress& progress)> progress =
      [](int, const PortProgress&) {};
  // The port is told to stop: a wait it is in should end now.
  std::function<void(int index)> stop = [](int) {};
};

struct AtOnceResult {
  ScanEnd end = ScanEnd::NotFound;
  int winner = -1;  // list index of the port whose radio is the answer
};

// Runs `scan` for every port of the list and returns once the answer is settled and every
// port's thread has ended; ports that can no longer be the answer are stopped as soon as that is
// known. Window events run on the calling thread meanwhile when it is the application's. The
// log gets each port's lines together, in list order; the lines of ports after the winner,
// which the port-after-port scan never reaches, are left out.
AtOnceResult RunPortsAtOnce(const QString& list, const PortScan& scan, const AtOnceLink& link);

// ScanBaudRates with every port of the list at once, each on a port object and thread of its
// own, giving the same answer. The found port is handed to `into` as it stands (open, receiving,
// the radio in configuration mode); every other port is closed. The link's `cancelled` and
// `step` are asked on the calling thread, `portProgress` tells each port's attempts, and an
// unreadable port's settings are reported once at the end.
ScanEnd ScanPortsAtOnce(CommPort& into, const QString& list, int dataBits,
                        const DiscoveryInputs& inputs, const DiscoveryLink& link,
                        FoundRadio& found);
