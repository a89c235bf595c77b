// SPDX-License-Identifier: Apache-2.0
#include "PacketCount.h"

float GoodPacketShare(std::string_view text, char good1, char good2, char good3) {
  if (text.empty()) return 0;
  int count = 0;
  // Each comparison adds 0 or 1, so a character counts once even when the good characters repeat.
  for (char c : text) count += c == good1 || c == good2 || c == good3;
  return static_cast<float>(count) / static_cast<float>(text.size());
}

PacketReading ReadingOf(float share, int good, int strong) {
  const double percent = static_cast<double>(share) * 100;
  // Example with good 50 and strong 80: 49.9 is red, 50 through 80 is yellow, and 80.1 is green.
  const QColor color = percent < good      ? kPacketRed
                       : percent <= strong ? kPacketYellow
                                           : kPacketGreen;
  // The gauge position is truncated, so 79.9 % shows as 79.
  return {percent, static_cast<int>(percent), color};
}
