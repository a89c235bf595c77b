// SPDX-License-Identifier: Apache-2.0
#pragma once
// The benchmarks' port, and COM1 opened on it on a simulated wire, with the given peer and its
// receive thread started.
#include <fstream>
#include <memory>

#include "CommPort.h"
#include "SimLink.h"

inline CommPort& BenchPort() {
  static CommPort port;
  return port;
}

inline std::shared_ptr<SimLink> OpenSimulatedPort(std::shared_ptr<SimPeer> peer = nullptr,
                                                  CommPort& port = BenchPort()) {
  std::ofstream("comports.ini") << "COM1=sim\n";
  ReloadPortMap();
  SimLink::resetAll();
  auto link = SimLink::forPort("COM1");
  link->setPeer(std::move(peer));
  link->setLines({true, true, false});  // a powered peer: CTS lets writes out, DSR lets input in
  port.open("COM1");
  DefaultCommSettings(port.settings());
  port.setState(port.settings());
  port.resetReceiveBuffer();
  port.startThread();
  return link;
}
