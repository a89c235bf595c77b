// SPDX-License-Identifier: Apache-2.0
#pragma once
// Line settings for the simulated wire's tests: a rate, 8-N-1 unless the format is named.
#include "LineSettings.h"

inline LineSettings Line(uint32_t rate, uint8_t dataBits = 8, uint8_t parity = NOPARITY,
                         uint8_t stopBits = ONESTOPBIT) {
  LineSettings s;
  s.baudRate = rate;
  s.dataBits = dataBits;
  s.parity = parity;
  s.stopBits = stopBits;
  return s;
}
