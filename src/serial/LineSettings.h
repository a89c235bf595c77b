// SPDX-License-Identifier: Apache-2.0
#pragma once
// The part of the line settings that decides whether two ends of a line understand each other.
#include <cstdint>
#include <string>

#include "CommSettings.h"

struct LineSettings {
  uint32_t baudRate = 9600;
  uint8_t dataBits = 8;
  uint8_t parity = NOPARITY;      // Win32 codes
  uint8_t stopBits = ONESTOPBIT;  // Win32 codes
  bool ctsFlow = false;
  bool operator==(const LineSettings&) const = default;
};

inline LineSettings LineSettingsFrom(const CommSettingsRecord& dcb) {
  return {dcb.BaudRate, dcb.ByteSize, dcb.Parity, dcb.StopBits, dcb.fOutxCtsFlow != 0};
}

// "9600 8-N-1"
std::string DescribeLineSettings(const LineSettings& s);
// Same rate and character format (flow control does not change what is on the wire).
bool SameLineFormat(const LineSettings& a, const LineSettings& b);
