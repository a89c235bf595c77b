// SPDX-License-Identifier: Apache-2.0
// The RSSI scan's radio texts are untrusted: the hopping pattern must come out of the reply it
// was read from, and walking any stream along it must keep the hop position inside the cycle.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RssiScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool ioRadio = data[0] & 1;
  const std::size_t split = data[1] % (size - 1);
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string patternText = rest.substr(0, std::min(split, rest.size()));
  const std::string streamText = rest.substr(patternText.size());

  const HoppingPattern hops = ParseHoppingPattern(patternText, ioRadio);
  if (hops.ChannelCount < 1 || hops.ChannelCount > 256) std::abort();
  if (!hops.HopPattern.empty() && patternText.find(hops.HopPattern) == std::string::npos)
    std::abort();

  RssiChart chart = InitialRssiChart();
  LayoutRssiChart(chart, hops.ChannelCount);
  RssiStream stream(hops.ChannelCount, hops.HopPattern);
  const std::size_t half = streamText.size() / 2;
  if (!stream.start(streamText.substr(0, half))) return 0;
  stream.take(streamText.substr(half), [&](int reading, int channel) {
    if (reading < 0 || reading > 255 || channel < 0 || channel > 255) std::abort();
    DrawRssiBar(chart, channel, RssiBarFor(reading, 55, 5.5, 60, 80));
  });
  // The cycle has ChannelCount + 1 positions; a stream's header may start it anywhere up to FF.
  const double lastPosition = 4 * std::max(double{0xFF}, static_cast<double>(hops.ChannelCount));
  if (stream.hopPosition() % 4 != 0 || stream.hopPosition() > lastPosition) std::abort();
  return 0;
}
