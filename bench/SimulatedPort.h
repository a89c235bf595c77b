// SPDX-License-Identifier: Apache-2.0
#pragma once
// Opens COM1 on a simulated wire, with the given peer, and starts its receive thread.
#include <fstream>
#include <memory>

#include "CommPort.h"
#include "SimLink.h"

inline std::shared_ptr<SimLink> OpenSimulatedPort(std::shared_ptr<SimPeer> peer = nullptr) {
  std::ofstream("comports.ini") << "COM1=sim\n";
  ReloadPortMap();
  SimLink::resetAll();
  auto link = SimLink::forPort("COM1");
  link->setPeer(std::move(peer));
  link->setLines({true, true, false});  // a powered peer: CTS lets writes out, DSR lets input in
  OpenCommPort("COM1");
  DefaultCommSettings(CommSettings);
  SetCommState(CommSettings);
  ResetReceiveBuffer();
  StartCommThread();
  return link;
}
