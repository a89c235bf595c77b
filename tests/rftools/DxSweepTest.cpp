// SPDX-License-Identifier: Apache-2.0
// The range sweep's measurements and the choice of the value to keep.
#include <gtest/gtest.h>

#include <vector>

#include "DxSweep.h"
#include "PacketCount.h"

namespace {

// The shares a tick of `text` gives, as the range tool counts them.
DxShares SharesOf(const std::string& text) {
  return {GoodPacketShare(text, '3', '7', '7'), GoodPacketShare(text, '4', '4', '4'),
          GoodPacketShare(text, '0', '0', '0')};
}

std::array<DxResult, 65> GoodAt(const std::vector<int>& values) {
  std::array<DxResult, 65> results{};
  for (int n = 0; n <= 64; n += 2) results[n].good = 6;
  for (int n : values) results[n].good = 100;
  return results;
}

TEST(FindDXValue, ChoicesOverTheSweep) {
  struct Case {
    const char* name;
    std::vector<int> good;
    int offset;
    bool found;
    int index;
    const char* digits;
  };
  const Case cases[] = {
      {"good from 10 to 30: the middle, band 6-12 miles",
       {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30},
       64,
       true,
       20,
       "54"},
      {"a poor value inside the run does not end it", {10, 12, 16}, 0, true, 13, "0D"},
      {"the second poor value after the run ends it", {10, 12, 16, 22}, 0, true, 13, "0D"},
      {"both ends good with a good value up to 8", {0, 8, 62}, 0, true, 0, "00"},
      {"both ends good, 2 to 8 poor", {0, 10, 62}, 192, true, 62, "FE"},
      {"only 0 good", {0}, 0, false, 0, ""},
      {"nothing good", {}, 0, false, 0, ""},
      {"one good value", {40}, 128, true, 40, "A8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DxChoice choice = FindDXValue(GoodAt(c.good));
    EXPECT_EQ(choice.found, c.found);
    if (!c.found) continue;
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(FinalDxDigits(c.offset, choice.index), c.digits);
  }
  // Exactly 50 % is poor, 51 % good.
  std::array<DxResult, 65> edge{};
  edge[10].good = 50;
  edge[12].good = 51;
  EXPECT_EQ(FindDXValue(edge).index, 12);
}

TEST(DxSweepTicks, SharesIntervalsAndTheRemeasure) {
  DxSweep sweep;
  // 80 % '4': the next tick comes after 1000 ms; the value is poor but not mostly '0'.
  DxTick tick = RecordDxTick(sweep, SharesOf("4444444430"));
  EXPECT_EQ(tick.intervalMs, 1000);
  EXPECT_EQ(sweep.DXResults[0].fours, 80);
  EXPECT_EQ(sweep.DXResults[0].good, 10);
  EXPECT_EQ(sweep.DXResults[0].zeros, 10);
  EXPECT_TRUE(tick.advanced);
  EXPECT_EQ(tick.command, "dx02");

  // A poor tick with most characters '0' is measured once more, then the sweep moves on.
  tick = RecordDxTick(sweep, SharesOf("0000000433"));
  EXPECT_EQ(tick.intervalMs, 5000);
  EXPECT_FALSE(tick.advanced);
  EXPECT_EQ(sweep.DXIndex, 2);
  tick = RecordDxTick(sweep, SharesOf("0000000073"));
  EXPECT_TRUE(tick.advanced);
  EXPECT_EQ(sweep.DXResults[2].zeros, 80) << "the second measurement replaces the first";
  EXPECT_EQ(tick.command, "dx04");
  EXPECT_EQ(sweep.DXIndex, 4);
}

// The interval and the re-measure rule read the stored whole percentages, not the shares: a
// share just above a limit that truncates onto it does not pass it.
TEST(DxSweepTicks, DecisionsReadTheStoredPercentages) {
  struct Case {
    const char* name;
    std::string text;
    int fours, zeros;
    int intervalMs;
    bool advanced;
  };
  const auto tick = [](int fours, int zeros, int other) {
    return std::string(fours, '4') + std::string(zeros, '0') + std::string(other, 'x');
  };
  const Case cases[] = {
      {"151 '4' of 200 store 75: not above 75", tick(151, 0, 49), 75, 0, 5000, true},
      {"153 '4' of 200 store 76", tick(153, 0, 47), 76, 0, 1000, true},
      {"101 '0' of 200 store 50: not mostly '0'", tick(0, 101, 99), 0, 50, 5000, true},
      {"103 '0' of 200 store 51: measured again", tick(0, 103, 97), 0, 51, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxSweep sweep;
    const DxTick t = RecordDxTick(sweep, SharesOf(c.text));
    EXPECT_EQ(sweep.DXResults[0].fours, c.fours);
    EXPECT_EQ(sweep.DXResults[0].zeros, c.zeros);
    EXPECT_EQ(t.intervalMs, c.intervalMs);
    EXPECT_EQ(t.advanced, c.advanced);
  }
}

TEST(DxSweepTicks, AWholeSweepWritesEachValueOnceAndEndsAfter40) {
  DxSweep sweep;
  std::vector<std::string> written;
  DxTick tick;
  int ticks = 0;
  do {
    tick = RecordDxTick(sweep, SharesOf("3737373737"));
    ++ticks;
    if (tick.advanced) written.push_back(tick.command);
  } while (!tick.finished && ticks < 100);
  EXPECT_TRUE(tick.finished);
  EXPECT_EQ(ticks, 32) << "values 0 to 62 measured";
  ASSERT_EQ(written.size(), 32u);
  EXPECT_EQ(written.front(), "dx02");
  EXPECT_EQ(written[3], "dx08");
  EXPECT_EQ(written[4], "dx0a");
  EXPECT_EQ(written[7], "dx10");
  EXPECT_EQ(written[30], "dx3e");
  EXPECT_EQ(written.back(), "dx40");
  EXPECT_EQ(sweep.DXResults[62].good, 100);
}

}  // namespace
