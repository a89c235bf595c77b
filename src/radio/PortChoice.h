// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manual port dialog's choices as a port name and line settings.
#include <QString>
#include <cstdint>

struct PortChoice {
  QString port;  // "COM0".."COM16"; COM0 (no number given) never exists
  uint32_t rate = 9600;
  uint8_t dataBits = 8;
  uint8_t parity = 0;    // Win32 code: 0 none, 1 odd, 2 even
  uint8_t stopBits = 0;  // Win32 code: 0 one, 2 two
};

// The texts of the port, rate and data-bits boxes and the items of the parity ("NONE", "EVEN",
// "ODD") and stop-bits ("1", "2") boxes. A port text that is no number gives port 0; a rate or
// data-bits text that is none gives 9600 or 8.
PortChoice PortChoiceFrom(const QString& port, const QString& rate, const QString& dataBits,
                          int parityItem, int stopBitsItem);
