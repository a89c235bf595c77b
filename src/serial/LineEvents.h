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
inline constexpr uint32_t
  CE_RXOVER = 0x0001,
  CE_OVERRUN = 0x0002,
  CE_RXPARITY = 0x0004,
  CE_FRAME = 0x0008,
  CE_BREAK = 0x0010,
  CE_TXFULL = 0x0100,
  CE_IOE = 0x0400,
  CE_MODE = 0x8000;

struct ModemLines {
  bool cts = false;
  bool dsr = false;
  bool dcd = false;
  bool operator==(const ModemLines&) const = default;
};

// Event-mask bits for the lines that differ between two readings.
unsigned ChangedLineEvents(const ModemLines& before, const ModemLines& after);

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
