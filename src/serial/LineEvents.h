// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the receive thread reports about the modem lines and line errors, and how the main
// window reacts to it. The decisions are plain functions so they can be tested without windows.
#include <cstdint>
#include <string>
#include <vector>

// Win32 event-mask bits.
inline constexpr unsigned EV_RXCHAR = 0x01, EV_CTS = 0x08, EV_DSR = 0x10, EV_RLSD = 0x20,
                          EV_ERR = 0x80;

// Win32 line-error flags (ClearCommError).
inline constexpr uint32_t CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004,
                          CE_FRAME = 0x0008, CE_BREAK = 0x0010, CE_TXFULL = 0x0100, CE_IOE = 0x0400,
                          CE_MODE = 0x8000;

struct ModemLines {
  bool cts = false;
  bool dsr = false;
  bool dcd = false;
  bool operator==(const ModemLines&) const = default;
};

// Event-mask bits for the lines that differ between two readings.
unsigned ChangedLineEvents(const ModemLines& before, const ModemLines& after);

// Running totals of the transitions of each modem line, as a device counts them (the kernel's
// interrupt counters on a real port). Only differences between two readings mean anything.
struct LineCounts {
  uint32_t cts = 0;
  uint32_t dsr = 0;
  uint32_t dcd = 0;
};

// One reported line change: the lines that flipped and the lines after it.
struct LineStep {
  unsigned mask = 0;
  ModemLines lines;
};

// At most this many transitions of one line are replayed from one reading; a line chattering
// faster than the windows could show is reported by its last changes.
inline constexpr uint32_t kMaxReplayedTransitions = 256;

// Turns the transitions counted between two readings into the line changes they were, oldest
// first, so that a pulse shorter than the time between two readings still shows as an off and
// an on. A count that does not fit the two readings (a transition counted before the line
// reading saw it) is taken one higher.
std::vector<LineStep> ReplayLineChanges(const ModemLines& before, const LineCounts& changes,
                                        const ModemLines& after);

// The message shown for a set of line-error flags: only the first flag in the fixed order
// counts. Empty text when no known flag is set.
struct CommErrorMessage {
  std::string text;
  std::string caption;
};
CommErrorMessage CommErrorMessageFor(uint32_t flags);

// What the main window shows when the receive thread reports a modem-line event.
struct LineView {
  bool sessionActive = false;  // a configured radio is on screen
  int page = 0;                // PageControl1's page: 3 RF Tools, 4 RuvUru
  bool shown = false;          // GroupBox1 visible
  bool ctsPanelShown = false;  // panel 3 of StatusBar2 not empty
  bool dcdPanelShown = false;  // panel 4 of StatusBar2 not empty
};

struct LineReaction {
  enum class Screen { Unchanged, Hide, Show };
  Screen screen = Screen::Unchanged;
  std::string bigText;  // StaticText10 when the screen changes
  std::vector<std::string> logLines;
  bool scheduleRestart = false;
  bool updateIndicators = true;
  bool countCtsRise = false;
  bool countDcdRise = false;
};

LineReaction ReactToLines(unsigned mask, const ModemLines& lines, const LineView& view);
