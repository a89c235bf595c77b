// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the simulated radio on a port has stored for a command ("wn"): what a real radio would
// answer after a power cycle, so a test sees what reached it, not what the program believes.
#include <memory>
#include <string>

#include "SimLink.h"
#include "SimRadioPeer.h"

inline std::string SimStoredValue(const std::string& port, const std::string& name) {
  auto radio = std::dynamic_pointer_cast<SimRadioPeer>(SimLink::forPort(port)->peer());
  std::string v;
  if (radio) radio->withRadio([&](SimRadio& r) { v = r.value(name, true); });
  return v;
}
