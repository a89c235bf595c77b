// SPDX-License-Identifier: Apache-2.0
// The RSSI scan's texts and chart arithmetic, with the worked numbers of a 6310 radio at the
// calibration of a newly written init.ini (ceiling 125, floor 55: 5.5 pixels per raw unit).
#include <gtest/gtest.h>

#include <vector>

#include "RssiScan.h"

namespace {
constexpr double kFloor = 55, kScale = 385.0 / 70;
constexpr int kGood = 60, kWeak = 80;

TEST(RssiBar, ReadingsOnTheCalibratedScale) {
  struct Case {
    int reading;
    double top;
    unsigned color;
  };
  const Case cases[] = {
      {125, 40, kRssiGreen},     // the ceiling reaches the -45 line
      {200, 40, kRssiGreen},     // above the ceiling: clamped to the chart
      {90, 232.5, kRssiYellow},  // between goodY 145 and weakY 285
      {111, 117, kRssiGreen},   {65, 370, kRssiRed},
      {55, 425, kRssiRed},  // the floor: an empty bar on the base line
      {0, 425, kRssiRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    const RssiBarLevel level = RssiBarFor(c.reading, kFloor, kScale, kGood, kWeak);
    EXPECT_DOUBLE_EQ(level.top, c.top);
    EXPECT_EQ(level.color, c.color);
  }
  // The thresholds' y positions: 145 is still green, 285 still yellow.
  EXPECT_EQ(RssiBarFor(0, 0, 1, 60, 80).color, kRssiRed);
  EXPECT_EQ(RssiBarFor(425 - 145, 0, 1, 60, 80).color, kRssiGreen);
  EXPECT_EQ(RssiBarFor(425 - 146, 0, 1, 60, 80).color, kRssiYellow);
  EXPECT_EQ(RssiBarFor(425 - 285, 0, 1, 60, 80).color, kRssiYellow);
  EXPECT_EQ(RssiBarFor(425 - 286, 0, 1, 60, 80).color, kRssiRed);

  RssiChart chart = InitialRssiChart();
  LayoutRssiChart(chart, 50);
  DrawRssiBar(chart, 0, RssiBarFor(90, kFloor, kScale, kGood, kWeak));
  EXPECT_EQ(chart.bars[0].top, 232) << "channel 0 draws on Bar1, truncated";
  EXPECT_EQ(chart.bars[0].height, 192);
  DrawRssiBar(chart, 86, RssiBarFor(125, kFloor, kScale, kGood, kWeak));
  for (const RssiBarShape& bar : chart.bars) EXPECT_LE(bar.height, 192) << "86 has no bar";
}

TEST(RssiChartLayout, BarsAndLabelsByChannelCount) {
  RssiChart chart = InitialRssiChart();
  EXPECT_FALSE(chart.bars[0].visible);
  EXPECT_TRUE(chart.labels[84].visible) << "odd labels shown at creation";
  EXPECT_FALSE(chart.labels[1].visible) << "even labels hidden at creation";

  LayoutRssiChart(chart, 75);
  EXPECT_EQ(chart.bars[0].left, 81);
  EXPECT_EQ(chart.bars[0].width, 8);
  EXPECT_EQ(chart.bars[1].left, 91);
  EXPECT_EQ(chart.labels[0].left, 79);
  EXPECT_TRUE(chart.bars[74].visible);
  EXPECT_FALSE(chart.bars[75].visible);
  EXPECT_TRUE(chart.labels[74].visible);
  EXPECT_FALSE(chart.labels[76].visible) << "Number77 of an absent channel";
  EXPECT_FALSE(chart.labels[1].visible);

  // 29 channels show the even labels 2 to 26 between the odd ones; 30 show none of them.
  LayoutRssiChart(chart, 29);
  for (int i = 2; i <= 26; i += 2) EXPECT_TRUE(chart.labels[i - 1].visible) << i;
  EXPECT_FALSE(chart.labels[27].visible) << "Number28 does not exist";
  EXPECT_GT(chart.labels[1].left, chart.labels[0].left);
  EXPECT_LT(chart.labels[1].left, chart.labels[2].left);
  LayoutRssiChart(chart, 30);
  for (int i = 2; i <= 26; i += 2) EXPECT_FALSE(chart.labels[i - 1].visible) << i;
  // A chart laid out again for more channels shows their odd labels again.
  LayoutRssiChart(chart, 86);
  EXPECT_TRUE(chart.labels[84].visible);
  EXPECT_TRUE(chart.bars[85].visible);
}

// The rest of the "kd4" reply (pattern, line end, prompt) and the "kd5" echo and reply.
std::string PatternReply(const std::vector<int>& channels, const char* countField, bool ioRadio) {
  std::string s = ioRadio ? "\n\n" : "";
  for (int c : channels) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "%02X  ", c);
    s += entry;
  }
  return s + "\n>kd5" + (ioRadio ? "\n" : "\n") + countField + (ioRadio ? "   00" : "  00") + ">";
}

TEST(HoppingPattern, CountAndPatternFromTheReplies) {
  std::vector<int> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(i * 3 % 10);
  struct Case {
    const char* name;
    std::string s;
    bool ioRadio;
    double count;
    std::string pattern;
  };
  const std::string tenText = "00  03  06  09  02  05  08  01  04  07  ";
  const Case cases[] = {
      {"count 09 gives 10 channels", PatternReply(ten, "09", false), false, 10, tenText},
      {"IORadio separators", PatternReply(ten, "09", true), true, 10, tenText},
      {"count 08 gives 9", PatternReply(ten, "08", false), false, 9, tenText.substr(0, 36)},
      {"a count that is no number gives 1", PatternReply(ten, "x9", false), false, 1,
       tenText.substr(0, 4)},
      {"nothing received", "", false, 1, ""},
      // Stray text before the pattern and a count without the "kd5" echo: only k (t's third
      // and fourth characters), r (4k + 8 before the ">") and the key found at r place it.
      {"k, r and the key find the pattern after stray text",
       "3737\n" + tenText + "\nOK\n>\n09  00>", false, 10, tenText},
      {"the IORadio key is the line ends before the pattern",
       "3737\n\n" + tenText + "\n\n>\n09   00>", true, 10, tenText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HoppingPattern p = ParseHoppingPattern(c.s, c.ioRadio);
    EXPECT_DOUBLE_EQ(p.ChannelCount, c.count);
    EXPECT_EQ(p.HopPattern, c.pattern);
  }
}

struct Drawn {
  int reading, channel;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> Take(RssiStream& stream, const std::string& s) {
  std::vector<Drawn> drawn;
  stream.take(s, [&](int reading, int channel) { drawn.push_back({reading, channel}); });
  return drawn;
}

TEST(RssiStreamWalk, RecordsFollowTheHopCycleAcrossReads) {
  // Three channels (the cycle has four hops: the last reads channel 0).
  RssiStream stream(3, "02  00  01  ");
  EXPECT_FALSE(stream.start("kd8\nno marker>\n7D02"));
  EXPECT_FALSE(stream.start("kd8\nxx  88>\n"));
  ASSERT_TRUE(stream.start("kd8\n01  88>\n7D00"));
  EXPECT_EQ(stream.hopPosition(), 4);
  // The first record waits until the next read shows it complete; a record cut between reads
  // is taken whole from the next one.
  EXPECT_EQ(Take(stream, ""), std::vector<Drawn>{});
  EXPECT_EQ(Take(stream, "5A0137"), (std::vector<Drawn>{{0x7D, 0}, {0x5A, 1}}));
  EXPECT_EQ(Take(stream, "002A0240"), (std::vector<Drawn>{{0x37, 0}, {0x2A, 2}}));
  EXPECT_EQ(stream.pending(), "40");
  EXPECT_EQ(stream.hopPosition(), 4) << "after hops 1, 2, 3 (empty entry), 0";

  // A blank in the value moves the hop position once per dropped character before drawing;
  // the value stays at the front and is read once more as a whole record.
  RssiStream skipping(3, "02  00  01  ");
  ASSERT_TRUE(skipping.start("\n00  88>\n"));
  EXPECT_EQ(Take(skipping, "  7D0000"), (std::vector<Drawn>{{0x7D, 1}, {0x7D, 0}}));
  EXPECT_EQ(skipping.hopPosition(), 0);

  // Values and channels that are no number count as 0.
  RssiStream garbled(3, "zz  00  01  ");
  ASSERT_TRUE(garbled.start("\n00  88>\n"));
  EXPECT_EQ(Take(garbled, "G1zz5A"), (std::vector<Drawn>{{0, 0}}));
}

}  // namespace
