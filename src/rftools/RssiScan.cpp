// SPDX-License-Identifier: Apache-2.0
#include "RssiScan.h"

#include <algorithm>

namespace {
using Frame = RssiChartFrame;

// Position (1-based) of `sub` in `s`, 0 when absent.
int Pos(std::string_view sub, std::string_view s) {
  // For example, Pos(">", "ab>") is 3 and Pos("x", "ab") is 0.
  const std::size_t at = s.find(sub);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// `count` characters of `s` from the 1-based `index` on; an index before the start counts
// from the first character, one past the end gives an empty text.
std::string Copy(std::string_view s, int index, int count) {
  // The count is not shortened when the index is clamped: Copy("abcdef", -3, 2) is "ab", and
  // Copy("abc", 4, 1) is "".
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<int>(s.size())) return {};
  return std::string(
      s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

bool HasBlank(std::string_view v) { return v.find(' ') != std::string_view::npos; }
}  // namespace

// Either letter case is accepted. Any other character, a blank included, gives `fallback`, and so
// does an empty field. For example, "1F" gives 31 and "1 " gives the fallback.
int HexField(std::string_view field, int fallback) {
  if (field.empty()) return fallback;
  int value = 0;
  for (char c : field) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return fallback;
    value = value * 16 + digit;
  }
  return value;
}

HoppingPattern ParseHoppingPattern(const std::string& s, bool ioRadio) {
  HoppingPattern result;
  const int p = Pos(">", s);
  // `t` begins at the '>' itself, because Copy is 1-based and `p` is the '>''s position.
  const std::string t = Copy(s, p, static_cast<int>(s.size()) - p);
  const int q = Pos("00", t);
  // The count field is the two characters 4 (IORadio 5) before the first "00" after '>', plus one;
  // "1F" gives 32 channels. A field that is not hexadecimal gives 0 and so 1 channel, which the
  // scan rejects as fewer than kMinimumChannels.
  result.ChannelCount = HexField(Copy(t, q - (ioRadio ? 5 : 4), 2)) + 1;
  // The pattern ends before the "kd5" reply; the entries before it start with a key that is
  // found again at the pattern's first entry.
  const int k = HexField(Copy(t, 3, 2));
  // Steps back 4 * k + 8 characters from the '>' to the key. With k = 2 and the '>' at 50, the key
  // is read at 34. A negative start is clamped to the first character.
  const int r = p - 4 * k - 8;
  const std::string key = Copy(s, r, 2);
  // Pos finds the key's first occurrence in `s`, which is taken as the pattern's first entry;
  // IORadio skips its two separator characters.
  const int p2 = Pos(key, s) + (ioRadio ? 2 : 0);
  result.HopPattern = Copy(s, p2, static_cast<int>(4 * result.ChannelCount));
  return result;
}

RssiChart InitialRssiChart() {
  RssiChart chart;
  LayoutRssiChart(chart, kRssiBars);
  // Every bar is hidden until a scan lays out its count; even labels stay hidden as in an
  // 86-channel layout.
  for (std::size_t i = 0; i < chart.bars.size(); ++i) {
    chart.bars[i].visible = false;
    if (i % 2 == 1) chart.labels[i].visible = false;
  }
  return chart;
}

void LayoutRssiChart(RssiChart& chart, double channelCount) {
  // For 40 channels the slot is 700 / 40 = 17.5 pixels and firstX is 8.75 - 5 + 80 = 83.75,
  // centring the 10-pixel label on the first slot.
  const double slot = Frame::baseWidth / channelCount;
  const double firstX = slot * 0.5 - Frame::labelWidth / 2 + Frame::baseLeft;
  double x = firstX;
  for (int i = 1; i <= kRssiBars; ++i) {
    RssiBarShape& bar = chart.bars[i - 1];
    RssiLabel& label = chart.labels[i - 1];
    // Bars past the count are still given places but are hidden.
    const bool present = channelCount >= i;
    bar.visible = present;
    if (i % 2 == 1) {
      label.visible = present;
      if (present) label.left = static_cast<int>(x);
    } else {
      label.visible = false;
    }
    // Bar1 starts just right of the axis at x 81; the others start 2 pixels right of the label
    // position. For 40 channels each is 16 pixels wide.
    bar.left = i == 1 ? Frame::baseLeft + 1 : static_cast<int>(x + 2);
    bar.width = static_cast<int>(slot - 1);
    bar.top = Frame::baseTop;
    bar.height = 0;
    x += slot;
  }
  // At 30 channels or more only odd labels show. Below that, the even labels 2 to 26 are placed
  // between them, two slots apart. Even labels above the count stay hidden, and label 28 is never
  // shown.
  if (channelCount >= 30) return;
  double x2 = firstX + slot;
  for (int i = 2; i <= 26; i += 2) {
    chart.labels[i - 1].left = static_cast<int>(x2);
    chart.labels[i - 1].visible = channelCount >= i;
    x2 += 2 * slot;
  }
}

RssiBarLevel RssiBarFor(int reading, double floor, double scale, int goodDb, int weakDb) {
  // The bar's top falls `scale` pixels per unit above `floor`, and is clamped between the top line
  // (40) and the base (425).
  double top = Frame::baseTop - (reading - floor) * scale;
  if (top > Frame::baseTop) top = Frame::baseTop;
  if (top < Frame::topLineTop) top = Frame::topLineTop;
  const double h = Frame::baseTop - Frame::topLineTop;
  const double d = Frame::baseTag - Frame::topLineTag;
  // dB values map linearly from 45 at y 40 to 100 at y 425. With goodDb 70, goodY = 40 + 385 * 25
  // / 55 = 215, so a bar whose top is at or above y 215 is green.
  const double goodY = Frame::topLineTop + h * (goodDb - Frame::topLineTag) / d;
  const double weakY = Frame::topLineTop + h * (weakDb - Frame::topLineTag) / d;
  const unsigned color = top <= goodY ? kRssiGreen : top <= weakY ? kRssiYellow : kRssiRed;
  return {top, color};
}

void DrawRssiBar(RssiChart& chart, int channel, const RssiBarLevel& level) {
  // Channels outside 0..85 draw nothing.
  if (channel < 0 || channel >= kRssiBars) return;
  RssiBarShape& bar = chart.bars[static_cast<std::size_t>(channel)];
  bar.top = static_cast<int>(level.top);
  // The height is measured from the untruncated top, so the bar still reaches the base line.
  bar.height = static_cast<int>(Frame::baseTop - level.top);
  bar.color = level.color;
}

RssiStream::RssiStream(double channelCount, std::string hopPattern)
    : channelCount_(channelCount), pattern_(std::move(hopPattern)) {}

bool RssiStream::start(const std::string& s) {
  // Emptied first, so a failed start leaves no records behind.
  pending_.clear();
  const int marker = Pos("88", s);
  const int r = marker - 4;
  // The two characters 4 before the "88" are the hop index, in entries. A missing marker, a field
  // before the start of the text, or a non-hex field all give kNoHopPosition.
  const int position =
      marker == 0 || r < 1 ? kNoHopPosition : HexField(Copy(s, r, 2), kNoHopPosition);
  if (position == kNoHopPosition) return false;
  // Entry index to character offset in the pattern: index "05" gives position 20.
  hopPosition_ = position * 4;
  const int p = Pos(">", s) + 2;
  pending_ = Copy(s, p, static_cast<int>(s.size()));
  return true;
}

void RssiStream::take(const std::string& s,
                      const std::function<void(int reading, int channel)>& draw) {
  pending_ += s;
  std::string& text = pending_;
  // A record is 4 characters. The loop wants at least 5 in hand, so the last record waits for the
  // next read.
  while (text.size() >= 5) {
    std::string v = text.substr(0, 2);
    if (!HasBlank(v)) {
      // Drops the whole record; its first two characters are kept in `v` as the reading.
      text.erase(0, 4);
    } else {
      // A blank in the value: the stream skipped; each dropped character is a hop gone by.
      do {
        // Each dropped character moves the hop on one position, so the skipped hops get no bar.
        text.erase(0, 1);
        // `min` keeps the substring within a text shorter than two characters.
        v = text.substr(0, std::min<std::size_t>(2, text.size()));
        advance();
      } while (HasBlank(v));
    }
    const int reading = HexField(v);
    // At the last position, 4 * ChannelCount, the Copy runs past the pattern's end and gives "",
    // so the channel is 0.
    const int channel = HexField(Copy(pattern_, hopPosition_ + 1, 2));
    draw(reading, channel);
    advance();
  }
}

void RssiStream::advance() {
  hopPosition_ += 4;
  // With 40 channels the position goes 0, 4, ... 160, then 164 wraps to 0: 41 positions per cycle.
  if (hopPosition_ > 4 * channelCount_) hopPosition_ = 0;
}
