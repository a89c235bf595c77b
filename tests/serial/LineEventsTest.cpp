#include <gtest/gtest.h>

#include "LineEvents.h"

using Screen = LineReaction::Screen;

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
      {"power lost", EV_CTS, {false, true, false}, true, Screen::Hide, "Loss of Power to Radio",
       {"CTS De-Asserted"}, false},
      {"power back", EV_CTS, {true, true, false}, false, Screen::Show, "", {"CTS Asserted"}, true},
      {"cable pulled", EV_DSR | EV_CTS, {false, false, false}, true, Screen::Hide,
       "Cable Disconnected from Radio", {"CTS De-Asserted", "DSR De-Asserted"}, false},
      {"cable pulled, DSR only", EV_DSR, {true, false, false}, true, Screen::Hide,
       "Cable Disconnected from Radio", {"DSR De-Asserted"}, false},
      {"cable back", EV_DSR, {true, true, false}, false, Screen::Show, "", {"DSR Asserted"}, true},
      {"DSR back without power", EV_DSR, {false, true, false}, false, Screen::Hide,
       "Cable Disconnected from Radio", {"DSR De-Asserted"}, false},
      {"DCD only", EV_RLSD, {true, true, true}, true, Screen::Unchanged, "", {}, false},
  };
  for (const Row& row : rows) {
    LineView view{true, 0, row.shown, true, false};
    LineReaction r = ReactToLines(row.mask, row.lines, view);
    EXPECT_EQ(r.screen, row.screen) << row.what;
    EXPECT_EQ(r.bigText, row.bigText) << row.what;
    EXPECT_EQ(r.logLines, row.log) << row.what;
    EXPECT_EQ(r.scheduleRestart, row.restart) << row.what;
    EXPECT_EQ(r.updateIndicators, !row.restart) << row.what;
  }
}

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

TEST(LineEvents, OnlyTheFirstErrorFlagInTheFixedOrderIsShown) {
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME).text, "The hardware detected a framing error.");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME).caption, "Framing Error");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME | CE_BREAK).caption, "Break Error");
  EXPECT_EQ(CommErrorMessageFor(CE_FRAME | CE_IOE | CE_MODE).caption, "I/O Error");
  EXPECT_EQ(CommErrorMessageFor(CE_RXPARITY | CE_OVERRUN).caption, "Overrun Error");
  EXPECT_EQ(CommErrorMessageFor(CE_RXPARITY).text, "The hardware detected a parity error.");
  EXPECT_TRUE(CommErrorMessageFor(0).text.empty());
}

TEST(LineEvents, ChangedLinesBecomeEventBits) {
  EXPECT_EQ(ChangedLineEvents({true, true, true}, {true, true, true}), 0u);
  EXPECT_EQ(ChangedLineEvents({true, true, false}, {false, true, true}), EV_CTS | EV_RLSD);
  EXPECT_EQ(ChangedLineEvents({false, false, false}, {false, true, false}), EV_DSR);
}
