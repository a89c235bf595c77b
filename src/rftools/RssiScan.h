// SPDX-License-Identifier: Apache-2.0
#pragma once
// The RSSI scan's radio texts and chart arithmetic: the channel count and hopping pattern from
// the "kd4"/"kd5" replies, the chart's bar and label layout for 10 to 86 channels, the bar a raw
// reading draws, and the walk of the "kd8" stream's records along the hopping pattern.
#include <array>
#include <functional>
#include <string>
#include <string_view>

// The chart's fixed geometry: the base line (-100 dBm) and the -45 dBm line drive the layout.
struct RssiChartFrame {
  static constexpr int baseLeft = 80, baseWidth = 700, baseTop = 425, baseTag = 100;
  static constexpr int topLineTop = 40, topLineTag = 45;
  static constexpr int labelWidth = 10, labelTop = 432;
};

inline constexpr int kRssiBars = 86;
inline constexpr int kMinimumChannels = 10;
// Bar colours as COLORREF values (0x00BBGGRR): green, yellow, red.
inline constexpr unsigned kRssiGreen = 32768, kRssiYellow = 65535, kRssiRed = 255;

// Hop position that says the stream's start marker was not found.
inline constexpr int kNoHopPosition = 999;

// The value of "0x" followed by `field` as a number, or `fallback` when that is no number.
int HexField(std::string_view field, int fallback = 0);

struct HoppingPattern {
  double ChannelCount = 0;
  std::string HopPattern;  // ChannelCount entries of 4 characters, channel first
};
// `s` is what arrived after the buffer was emptied: the tail of the "kd4" reply and the "kd5"
// reply. `ioRadio`: the IORadio separators shift both fields.
HoppingPattern ParseHoppingPattern(const std::string& s, bool ioRadio);

struct RssiBarShape {
  bool visible = false;
  int left = 0, width = 0, top = RssiChartFrame::baseTop, height = 0;
  unsigned color = kRssiRed;
};
struct RssiLabel {
  bool visible = false;
  int left = 0;
};
// Index 0 is Bar1/Number1.
struct RssiChart {
  std::array<RssiBarShape, kRssiBars> bars;
  std::array<RssiLabel, kRssiBars> labels;
};
// The chart at creation: odd labels shown at their places of an 86-channel chart, no bars.
RssiChart InitialRssiChart();
// One bar per channel across the base line, every bar empty. Odd labels stand under their bars;
// the even labels 2 to 26 join them for fewer than 30 channels. Every label's visibility is set
// afresh, so a chart laid out before for another count keeps no label of it.
void LayoutRssiChart(RssiChart& chart, double channelCount);

struct RssiBarLevel {
  double top = 0;  // before truncation
  unsigned color = kRssiRed;
};
// The bar of a raw reading on the calibrated scale, clamped to the chart, coloured against the
// two thresholds (dB below 0).
RssiBarLevel RssiBarFor(int reading, double floor, double scale, int goodDb, int weakDb);
// Draws the bar of `channel` (channel 0 on Bar1); channels above 85 have no bar.
void DrawRssiBar(RssiChart& chart, int channel, const RssiBarLevel& level);

// The walk of the "kd8" stream along the hopping pattern. A cycle has ChannelCount + 1
// positions; the last reads no entry and so stands for channel 0.
class RssiStream {
 public:
  RssiStream() = default;
  RssiStream(double channelCount, std::string hopPattern);

  // The first read after "kd8": finds the hop position before the "88" marker and keeps the
  // records after the marker's ">" and the character after it. False when there is no marker
  // or no hexadecimal position before it.
  bool start(const std::string& s);
  // Draws every complete record of the text read so far (`draw(reading, channel)`); a record
  // cut off at the end of a read is kept for the next one, so no hop is lost between reads.
  void take(const std::string& s, const std::function<void(int reading, int channel)>& draw);

  int hopPosition() const { return hopPosition_; }
  const std::string& pending() const { return pending_; }

 private:
  void advance();

  double channelCount_ = 0;
  std::string pattern_;
  int hopPosition_ = 0;
  std::string pending_;
};
