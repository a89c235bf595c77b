// SPDX-License-Identifier: Apache-2.0
#include "LineSettings.h"

std::string DescribeLineSettings(const LineSettings& s) {
  // The letters follow parity codes 0 to 4, so 9600, 8, NOPARITY, ONESTOPBIT gives "9600 8-N-1".
  // Codes above 4 print '?', and any stop code other than 0 or 1 prints "2".
  static const char parityLetters[] = "NOEMS";
  char parity = s.parity < 5 ? parityLetters[s.parity] : '?';
  const char* stop = s.stopBits == ONESTOPBIT ? "1" : s.stopBits == ONE5STOPBITS ? "1.5" : "2";
  return std::to_string(s.baudRate) + " " + std::to_string(s.dataBits) + "-" + parity + "-" + stop;
}

bool SameLineFormat(const LineSettings& a, const LineSettings& b) {
  return a.baudRate == b.baudRate && a.dataBits == b.dataBits && a.parity == b.parity &&
         a.stopBits == b.stopBits;
}
