// SPDX-License-Identifier: Apache-2.0
// The station's live block on a terminal: the bytes for each change, and what a terminal shows
// after a run of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenModel.h"
#include "SlotLines.h"

TEST(SlotLines, EachChangeGivesTheBytesThatRedrawOnlyItsLine) {
  struct Case {
    const char* name;
    std::function<std::string(SlotLines&)> before, change;
    std::string bytes;
  } cases[] = {
      {"a first slot is drawn where the cursor is", [](SlotLines&) { return std::string(); },
       [](SlotLines& l) { return l.set("COM1", "COM1: waiting for a radio"); },
       "COM1: waiting for a radio\n"},
      {"a second slot goes under the first",
       [](SlotLines& l) { return l.set("COM1", "COM1: waiting"); },
       [](SlotLines& l) { return l.set("COM2", "COM2: waiting"); }, "COM2: waiting\n"},
      {"the first of two is redrawn in place: up two, cleared, written, down two",
       [](SlotLines& l) {
         l.set("COM1", "COM1: waiting");
         return l.set("COM2", "COM2: waiting");
       },
       [](SlotLines& l) { return l.set("COM1", "COM1: writing 3 of 6"); },
       "\033[2A\r\033[2KCOM1: writing 3 of 6\033[2B\r"},
      {"an unchanged line writes nothing",
       [](SlotLines& l) { return l.set("COM1", "COM1: waiting"); },
       [](SlotLines& l) { return l.set("COM1", "COM1: waiting"); }, ""},
      {"a line that stays goes under the block",
       [](SlotLines& l) {
         l.set("COM1", "COM1: reading");
         return l.set("COM2", "COM2: waiting");
       },
       [](SlotLines& l) { return l.below("PASS COM1 000001"); }, "PASS COM1 000001\n"},
      {"a slot's line is reached over the lines under the block",
       [](SlotLines& l) {
         l.set("COM1", "COM1: done");
         l.set("COM2", "COM2: waiting");
         return l.below("PASS COM1 000001");
       },
       [](SlotLines& l) { return l.set("COM2", "COM2: reading"); },
       "\033[2A\r\033[2KCOM2: reading\033[2B\r"},
      {"a new slot's line: the block and the lines under it are written again",
       [](SlotLines& l) {
         l.set("COM1", "COM1: done");
         return l.below("PASS COM1 000001");
       },
       [](SlotLines& l) { return l.set("COM2", "COM2: waiting"); },
       "\033[2A\r\033[JCOM1: done\nCOM2: waiting\nPASS COM1 000001\n"},
      {"cleared at the end: the lines under the block go up in its place",
       [](SlotLines& l) {
         l.set("COM1", "COM1: waiting");
         return l.below("PASS COM1 000001");
       },
       [](SlotLines& l) { return l.clear(); }, "\033[2A\r\033[JPASS COM1 000001\n"},
      {"nothing to clear", [](SlotLines&) { return std::string(); },
       [](SlotLines& l) { return l.clear(); }, ""},
      {"a change after the end writes nothing",
       [](SlotLines& l) {
         l.set("COM1", "COM1: waiting");
         return l.clear();
       },
       [](SlotLines& l) { return l.set("COM1", "COM1: found"); }, ""},
  };
  for (const Case& c : cases) {
    SlotLines lines;
    c.before(lines);
    EXPECT_EQ(c.change(lines), c.bytes) << c.name;
  }
}

// A run as a station gives it, through a terminal 20 columns wide: the screen holds each
// slot's latest line, then the units' lines in order, none of the slots' lines wider than the
// terminal; a unit's line that wraps is reached over all its rows.
TEST(SlotLines, ATerminalShowsEachSlotsLatestLineThenTheUnitsLines) {
  SlotLines lines(20);
  ScreenModel screen(20);
  screen.feed("Serving COM1, COM2\n");
  screen.feed(lines.set("COM1", "COM1: waiting for a radio"));
  EXPECT_EQ(screen.rows[1], "COM1: waiting for a") << "cut short of the last column";
  screen.feed(lines.set("COM2", "COM2: waiting"));
  screen.feed(lines.set("COM1", "COM1: reading 2 of 9"));
  screen.feed(lines.set("COM2", "COM2: writing 1 of 3"));
  screen.feed(lines.set("COM1", "COM1: done"));
  screen.feed(lines.below("\033[32mPASS\033[0m COM1 000001"));
  screen.feed(lines.set("COM2", "COM2: storing"));
  // 25 characters shown: two rows on this terminal.
  const std::string fail = "FAIL COM2 000002 74: gone";
  screen.feed(lines.below(QString::fromStdString(fail)));
  screen.feed(lines.set("COM1", "COM1: waiting"));
  const std::vector<std::string> shown = {"Serving COM1, COM2", "COM1: waiting",
                                          "COM2: storing",      "PASS COM1 000001",
                                          fail.substr(0, 20),   fail.substr(20)};
  EXPECT_EQ(std::vector<std::string>(screen.rows.begin(), screen.rows.begin() + 6), shown);
  screen.feed(lines.clear());
  screen.feed("units 2\n");
  EXPECT_EQ(screen.rows[1], "PASS COM1 000001") << "the block gone, the units' lines moved up";
  EXPECT_EQ(screen.rows.back(), "");
  EXPECT_EQ(screen.rows[screen.rows.size() - 2], "units 2");
}

// Units' lines that fill a terminal 8 rows high: the block moves down under them before its
// first line would scroll off, so it stays on the screen above the newest lines; every unit's
// line is in the terminal once, in order, and there is one block.
TEST(SlotLines, TheBlockStaysOnTheScreenAboveTheNewestLines) {
  SlotLines lines(40, 8);
  ScreenModel screen(40, 8);
  screen.feed(lines.set("COM1", "COM1: waiting"));
  screen.feed(lines.set("COM2", "COM2: waiting"));
  for (int unit = 1; unit <= 20; ++unit) {
    screen.feed(lines.below(QString("PASS COM1 %1").arg(unit)));
    screen.feed(lines.set("COM1", QString("COM1: unit %1").arg(unit)));
    const std::vector<std::string> now = screen.shown();
    const auto block = std::find(now.begin(), now.end(), "COM1: unit " + std::to_string(unit));
    ASSERT_NE(block, now.end()) << "unit " << unit;
    ASSERT_EQ(*(block + 1), "COM2: waiting") << "unit " << unit;
    EXPECT_NE(std::find(block, now.end(), "PASS COM1 " + std::to_string(unit)), now.end())
        << "unit " << unit << ": its line is under the block";
  }
  std::vector<std::string> units;
  int blocks = 0;
  for (const std::string& row : screen.rows) {
    if (row.rfind("PASS", 0) == 0) units.push_back(row);
    blocks += row.rfind("COM2:", 0) == 0 ? 1 : 0;
  }
  ASSERT_EQ(units.size(), 20u);
  for (int unit = 1; unit <= 20; ++unit)
    EXPECT_EQ(units[unit - 1], "PASS COM1 " + std::to_string(unit));
  EXPECT_EQ(blocks, 1);
}
