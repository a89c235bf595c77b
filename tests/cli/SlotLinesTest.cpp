// SPDX-License-Identifier: Apache-2.0
// The station's live block on a terminal: the bytes for each change, and what a terminal shows
// after a run of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "SlotLines.h"

namespace {
// A terminal as far as the block uses one: rows of text, a cursor, the cursor moves and clears.
struct Screen {
  std::vector<std::string> rows{""};
  std::size_t row = 0, column = 0;

  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
        const std::string digits = bytes.substr(i + 2, end - i - 2);
        escape(digits.empty() ? 0 : std::stoi(digits), bytes.at(end));
        i = end;
      } else if (c == '\n') {
        if (++row == rows.size()) rows.emplace_back();
        column = 0;  // the terminal's line discipline turns the newline into CR LF
      } else if (c == '\r') {
        column = 0;
      } else {
        std::string& line = rows[row];
        if (line.size() < column) line.resize(column, ' ');
        if (column < line.size())
          line[column] = c;
        else
          line += c;
        ++column;
      }
    }
  }
  void escape(int n, char command) {
    switch (command) {
      case 'A': row -= std::min<std::size_t>(row, static_cast<std::size_t>(n)); break;
      case 'B': row = std::min(rows.size() - 1, row + static_cast<std::size_t>(n)); break;
      case 'K': rows[row].clear(); break;  // only "2K", the whole line, is used
      case 'J':
        rows.resize(row + 1);
        if (column < rows[row].size()) rows[row].erase(column);
        break;
      default: ADD_FAILURE() << "unexpected escape " << command;
    }
  }
};
}  // namespace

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
      {"a line that stays goes above the block, which is drawn again under it",
       [](SlotLines& l) {
         l.set("COM1", "COM1: reading");
         return l.set("COM2", "COM2: waiting");
       },
       [](SlotLines& l) { return l.above("PASS COM1 000001"); },
       "\033[2A\r\033[JPASS COM1 000001\nCOM1: reading\nCOM2: waiting\n"},
      {"cleared at the end", [](SlotLines& l) { return l.set("COM1", "COM1: waiting"); },
       [](SlotLines& l) { return l.clear(); }, "\033[1A\r\033[J"},
      {"nothing to clear", [](SlotLines&) { return std::string(); },
       [](SlotLines& l) { return l.clear(); }, ""},
      {"a change while the block is cleared shows at the next draw",
       [](SlotLines& l) {
         l.set("COM1", "COM1: waiting");
         return l.clear();
       },
       [](SlotLines& l) {
         const std::string changed = l.set("COM1", "COM1: found");
         return changed + l.draw();
       },
       "COM1: found\n"},
  };
  for (const Case& c : cases) {
    SlotLines lines;
    c.before(lines);
    EXPECT_EQ(c.change(lines), c.bytes) << c.name;
  }
}

// A run as a station gives it, through a terminal 20 columns wide: the screen holds the units'
// lines in order, then each slot's latest line, none wider than the terminal.
TEST(SlotLines, ATerminalShowsTheUnitsLinesThenEachSlotsLatestLine) {
  SlotLines lines(20);
  Screen screen;
  screen.feed("Serving COM1, COM2\n");
  screen.feed(lines.set("COM1", "COM1: waiting for a radio"));
  EXPECT_EQ(screen.rows[1], "COM1: waiting for a") << "cut short of the last column";
  screen.feed(lines.set("COM2", "COM2: waiting"));
  screen.feed(lines.set("COM1", "COM1: reading 2 of 9"));
  screen.feed(lines.set("COM2", "COM2: writing 1 of 3"));
  screen.feed(lines.set("COM1", "COM1: done"));
  screen.feed(lines.above("PASS COM1 000001"));
  screen.feed(lines.set("COM2", "COM2: storing"));
  screen.feed(lines.above("FAIL COM2 000002 74"));
  screen.feed(lines.set("COM1", "COM1: waiting"));
  const std::vector<std::string> shown = {"Serving COM1, COM2",  "PASS COM1 000001",
                                          "FAIL COM2 000002 74", "COM1: waiting",
                                          "COM2: storing",       ""};
  EXPECT_EQ(screen.rows, shown);
  EXPECT_EQ(screen.row, 5u) << "the cursor rests under the block";
  screen.feed(lines.clear());
  screen.feed("units 2\n");
  EXPECT_EQ(screen.rows, (std::vector<std::string>{"Serving COM1, COM2", "PASS COM1 000001",
                                                   "FAIL COM2 000002 74", "units 2", ""}));
}
