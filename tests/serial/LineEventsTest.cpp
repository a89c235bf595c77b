// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "LineEvents.h"

using Screen = LineReaction::Screen;

// Each row feeds one event mask and line reading to ReactToLines while a radio is configured on
// page 0. The row's shown flag says whether the radio screen is visible now. Losing CTS hides it
// with the power message. Losing DSR hides it with the cable message. Getting a line back while
// hidden shows the screen again and schedules a restart.
TEST(LineEvents, ReactionsWhileAConfiguredRadioIsOnScreen) {
  struct Row {
    const char* what;
    unsigned mask;
    ModemLines lines;
    bool shown;
    Screen screen;
    const char* bigText;
    std::vector<std::string> log;
    bool restart;
  };
  const Row rows[] = {
      {"power lost",
       EV_CTS,
       {false, true, false},
       true,
       Screen::Hide,
       "Loss of Power to Radio",
       {"CTS De-Asserted"},
       false},
      {"power back", EV_CTS, {true, true, false}, false, Screen::Show, "", {"CTS Asserted"}, true},
      {"cable pulled",
       EV_DSR | EV_CTS,
       {false, false, false},
       true,
       Screen::Hide,
       "Cable Disconnected from Radio",
       {"CTS De-Asserted", "DSR De-Asserted"},
       false},
      {"cable pulled, DSR only",
       EV_DSR,
       {true, false, false},
       true,
       Screen::Hide,
       "Cable Disconnected from Radio",
       {"DSR De-Asserted"},
       false},
      {"cable back", EV_DSR, {true, true, false}, false, Screen::Show, "", {"DSR Asserted"}, true},
      {"DSR back without power",
       EV_DSR,
       {false, true, false},
       false,
       Screen::Hide,
       "Cable Disconnected from Radio",
       {"DSR De-Asserted"},
       false},
      {"DCD only", EV_RLSD, {true, true, true}, true, Screen::Unchanged, "", {}, false},
  };
  for (const Row& row : rows) {
    // The third field comes from the row. The fourth and fifth fields are the two panel flags that
    // the counter test turns on.
    LineView view{true, 0, row.shown, true, false};
    LineReaction r = ReactToLines(row.mask, row.lines, view);
    EXPECT_EQ(r.screen, row.screen) << row.what;
    EXPECT_EQ(r.bigText, row.bigText) << row.what;
    EXPECT_EQ(r.logLines, row.log) << row.what;
    EXPECT_EQ(r.scheduleRestart, row.restart) << row.what;
    // In every row here, indicators are updated exactly when no restart is scheduled, so the two
    // outcomes never coincide.
    EXPECT_EQ(r.updateIndicators, !row.restart) << row.what;
  }
}

// On pages 3 and 4, even losing both CTS and DSR leaves the screen alone and logs nothing, but the
// indicators still move. With the first view field false, a CTS rise schedules no restart.
TEST(LineEvents, ToolPagesAndNoSessionOnlyMoveTheIndicators) {
  for (int page : {3, 4}) {
    LineReaction r = ReactToLines(EV_CTS | EV_DSR, {false, false, false}, {true, page, true});
    EXPECT_EQ(r.screen, Screen::Unchanged) << page;
    EXPECT_TRUE(r.logLines.empty());
    EXPECT_TRUE(r.updateIndicators);
  }
  LineReaction r = ReactToLines(EV_CTS, {true, true, false}, {false, 0, false});
  EXPECT_FALSE(r.scheduleRestart);
  EXPECT_EQ(r.screen, Screen::Unchanged);
}

// A rise is flagged for counting only while the panels are closed. With both panel fields true,
// the same CTS and DCD rises set neither counter flag.
TEST(LineEvents, CountersCountRisesSeenByThePanels) {
  LineView offPanels{false, 0, false, false, false};
  LineReaction r = ReactToLines(EV_CTS | EV_RLSD, {true, false, true}, offPanels);
  EXPECT_TRUE(r.countCtsRise);
  EXPECT_TRUE(r.countDcdRise);
  LineView onPanels{false, 0, false, true, true};
  r = ReactToLines(EV_CTS | EV_RLSD, {true, false, true}, onPanels);
  EXPECT_FALSE(r.countCtsRise);
  EXPECT_FALSE(r.countDcdRise);
}

// When several error flags are set, one caption wins by a fixed precedence: Break beats Frame, I/O
// beats Frame and Mode, and Overrun beats parity. A zero mask gives empty text.
TEST(LineEvents, OnlyTheFirstErrorFlagInTheFixedOrderIsShown) {
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME).text, "The hardware detected a framing error.");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME).caption, "Framing Error");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME | CE_BREAK).caption, "Break Error");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME | CE_IOE | CE_MODE).caption, "I/O Error");
  EXPECT_EQ(CommErrorMessageFor(CE_RXPARITY | CE_OVERRUN).caption, "Overrun Error");
  EXPECT_EQ(CommErrorMessageFor(CE_RXPARITY).text, "The hardware detected a parity error.");
  EXPECT_TRUE(CommErrorMessageFor(0).text.empty());
}

// A line's bit is set whenever its state differs between the two readings, rising or falling
// alike. CTS and DCD flipping in opposite directions still gives EV_CTS | EV_RLSD.
TEST(LineEvents, ChangedLinesBecomeEventBits) {
  EXPECT_EQ(ChangedLineEvents({true, true, true}, {true, true, true}), 0u);
  EXPECT_EQ(ChangedLineEvents({true, true, false}, {false, true, true}), EV_CTS | EV_RLSD);
  EXPECT_EQ(ChangedLineEvents({false, false, false}, {false, true, false}), EV_DSR);
}

// The counts give each line's transitions for CTS, DSR and DCD, and each step flips the lines it
// names. For example, from off with counts {1, 3, 0}, both lines rise first, then DSR falls and
// rises again. A line that differs with a zero count gets one step. A count whose parity disagrees
// with the final reading gets an extra step, so the replay still ends at that reading.
TEST(LineEvents, CountedTransitionsAreReplayedOneChangeAtATime) {
  using Lines = ModemLines;
  struct Row {
    const char* what;
    Lines before;
    LineCounts changes;
    Lines after;
    std::vector<LineStep> steps;
  };
  const Lines off{false, false, false};
  const Lines cts{true, false, false};
  const Lines ctsDsr{true, true, false};
  const Row rows[] = {
      {"nothing changed", off, {0, 0, 0}, off, {}},
      {"one rise", off, {1, 0, 0}, cts, {{EV_CTS, cts}}},
      {"a pulse that ended before the reading",
       off,
       {2, 0, 0},
       off,
       {{EV_CTS, cts}, {EV_CTS, off}}},
      {"off-on-off-on from on: two rises",
       cts,
       {4, 0, 0},
       cts,
       {{EV_CTS, off}, {EV_CTS, cts}, {EV_CTS, off}, {EV_CTS, cts}}},
      {"two lines at once, one of them pulsing",
       off,
       {1, 3, 0},
       ctsDsr,
       {{EV_CTS | EV_DSR, ctsDsr}, {EV_DSR, cts}, {EV_DSR, ctsDsr}}},
      {"a change the counter has not seen yet",
       off,
       {0, 0, 1},
       {false, false, true},
       {{EV_RLSD, {false, false, true}}}},
      {"a count that does not fit the readings",
       off,
       {2, 0, 0},
       cts,
       {{EV_CTS, cts}, {EV_CTS, off}, {EV_CTS, cts}}},
  };
  for (const Row& row : rows) {
    const std::vector<LineStep> steps = ReplayLineChanges(row.before, row.changes, row.after);
    // Sizes are asserted first so the loop below never indexes past the shorter list.
    ASSERT_EQ(steps.size(), row.steps.size()) << row.what;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].mask, row.steps[i].mask) << row.what << " step " << i;
      EXPECT_EQ(steps[i].lines, row.steps[i].lines) << row.what << " step " << i;
    }
  }
}

// However large the count, the replay is capped at kMaxReplayedTransitions steps and its last step
// must still equal the final reading.
TEST(LineEvents, AChatteringLineIsReplayedUpToTheBoundAndEndsRight) {
  const ModemLines off{false, false, false};
  const ModemLines on{true, false, false};
  for (uint32_t counted : {kMaxReplayedTransitions, kMaxReplayedTransitions + 1, 100000u}) {
    // An odd count from off ends on, so each final reading agrees with its count's parity.
    const ModemLines after = counted % 2 ? on : off;
    const std::vector<LineStep> steps = ReplayLineChanges(off, {counted, 0, 0}, after);
    EXPECT_LE(steps.size(), kMaxReplayedTransitions) << counted;
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().lines, after) << counted;
  }
}
