// SPDX-License-Identifier: Apache-2.0
#include "ReceiveText.h"

#include "ReceiveRing.h"

std::string ReadReceiveText(ReceiveRing& ring) {
  std::string text;
  // Only what stands there now: the receive thread may go on writing meanwhile.
  for (std::size_t n = ring.pending(); n > 0; --n) {
    const char c = static_cast<char>(ring.front());
    ring.advanceRead();
    if (c != '\r' && c != '\0') text += c;
  }
  return text;
}
