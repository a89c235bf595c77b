// SPDX-License-Identifier: Apache-2.0
#include "LineEvents.h"

#include <algorithm>

#include "TranslatableText.h"

// Each line is compared on its own. If only CTS flipped, the result is EV_CTS (0x08); if nothing
// changed, it is 0.
unsigned ChangedLineEvents(const ModemLines& before, const ModemLines& after) {
  unsigned mask = 0;
  if (before.cts != after.cts) mask |= EV_CTS;
  if (before.dsr != after.dsr) mask |= EV_DSR;
  if (before.dcd != after.dcd) mask |= EV_RLSD;
  return mask;
}

namespace {
// Transitions of one line to replay: odd exactly when the line ends up changed.
uint32_t transitionsToReplay(bool before, uint32_t counted, bool after) {
  // The parity of n must agree with whether the line changed. With the line off before and on
  // after, a count of 2 becomes 3 (on, off, on) and a count of 0 becomes 1. At the cap the count
  // is lowered instead: 300 changes on a line that changed gives 255.
  uint32_t n = std::min(counted, kMaxReplayedTransitions);
  if ((n % 2 == 1) != (before != after)) n = n == kMaxReplayedTransitions ? n - 1 : n + 1;
  return n;
}
}  // namespace

// Step i flips every line whose transition count exceeds i, so the lines advance in lockstep. With
// CTS at 3 and DSR at 1, step 0 carries EV_CTS|EV_DSR and steps 1 and 2 carry EV_CTS alone. The
// result is empty when no line counted or changed.
std::vector<LineStep> ReplayLineChanges(const ModemLines& before, const LineCounts& changes,
                                        const ModemLines& after) {
  struct Line {
    bool ModemLines::*member;
    unsigned event;
    uint32_t transitions;
  };
  const Line lines[] = {
      {&ModemLines::cts, EV_CTS, transitionsToReplay(before.cts, changes.cts, after.cts)},
      {&ModemLines::dsr, EV_DSR, transitionsToReplay(before.dsr, changes.dsr, after.dsr)},
      {&ModemLines::dcd, EV_RLSD, transitionsToReplay(before.dcd, changes.dcd, after.dcd)},
  };
  uint32_t steps = 0;
  for (const Line& line : lines) steps = std::max(steps, line.transitions);
  std::vector<LineStep> replay;
  // Each step records the lines after its flips. Because each line's count has the right parity,
  // the last step equals `after`.
  ModemLines now = before;
  for (uint32_t i = 0; i < steps; ++i) {
    LineStep step;
    for (const Line& line : lines) {
      if (i >= line.transitions) continue;
      now.*line.member = !(now.*line.member);
      step.mask |= line.event;
    }
    step.lines = now;
    replay.push_back(step);
  }
  return replay;
}

// The table is ordered by precedence, not by bit value: flags CE_FRAME|CE_IOE yield "I/O Error".
// QT_TRANSLATE_NOOP only marks the text, so the untranslated source strings are returned.
CommErrorMessage CommErrorMessageFor(uint32_t flags) {
  static const struct {
    uint32_t flag;
    const char* text;
    const char* caption;
  } table[] = {
      {CE_IOE,
       QT_TRANSLATE_NOOP("Messages",
                         "An I/O error occurred during communications with the device."),
       QT_TRANSLATE_NOOP("Messages", "I/O Error")},
      {CE_MODE, QT_TRANSLATE_NOOP("Messages", "The requested mode is not supported."),
       QT_TRANSLATE_NOOP("Messages", "Mode Error")},
      {CE_BREAK, QT_TRANSLATE_NOOP("Messages", "The hardware detected a break condition."),
       QT_TRANSLATE_NOOP("Messages", "Break Error")},
      {CE_FRAME, QT_TRANSLATE_NOOP("Messages", "The hardware detected a framing error."),
       QT_TRANSLATE_NOOP("Messages", "Framing Error")},
      {CE_RXOVER, QT_TRANSLATE_NOOP("Messages", "An input buffer overflow has occurred."),
       QT_TRANSLATE_NOOP("Messages", "Input Buffer Error")},
      {CE_TXFULL,
       QT_TRANSLATE_NOOP(
           "Messages",
           "The application tried to transmit a character, but the output buffer was full."),
       QT_TRANSLATE_NOOP("Messages", "Output Buffer Error")},
      {CE_OVERRUN, QT_TRANSLATE_NOOP("Messages", "A character-buffer overrun has occurred."),
       QT_TRANSLATE_NOOP("Messages", "Overrun Error")},
      {CE_RXPARITY, QT_TRANSLATE_NOOP("Messages", "The hardware detected a parity error."),
       QT_TRANSLATE_NOOP("Messages", "Rx Parity Error")},
  };
  for (const auto& row : table)
    if (flags & row.flag) return {row.text, row.caption};
  return {};
}

namespace {
bool onToolPage(int page) { return page == 3 || page == 4; }

void hide(LineReaction& r, const char* text, const char* logLine) {
  r.screen = LineReaction::Screen::Hide;
  r.bigText = text;
  r.logLines.push_back(logLine);
}

void showAndRestart(LineReaction& r, const char* logLine) {
  r.screen = LineReaction::Screen::Show;
  r.bigText.clear();
  r.logLines.push_back(logLine);
  r.scheduleRestart = true;
  r.updateIndicators = false;
}
}  // namespace

// CTS is judged before DSR. A Show returns at once, leaving the rise counters false and the
// indicators untouched. A CTS Hide can have its text replaced by the DSR Hide while keeping both
// log lines: with both lines off while shown, the text becomes "Cable Disconnected from Radio" and
// both log lines are kept.
LineReaction ReactToLines(unsigned mask, const ModemLines& lines, const LineView& view) {
  LineReaction r;
  const bool reacts = view.sessionActive && !onToolPage(view.page);
  if (reacts && (mask & EV_CTS)) {
    if (view.shown && !lines.cts) {
      hide(r, QT_TRANSLATE_NOOP("Messages", "Loss of Power to Radio"), "CTS De-Asserted");
    } else if (!view.shown && lines.cts) {
      showAndRestart(r, "CTS Asserted");
      return r;
    }
  }
  if (reacts && (mask & EV_DSR)) {
    // While hidden, a DSR event also hides while CTS is off, and a Show needs both DSR and CTS on.
    if ((view.shown && !lines.dsr) || (!view.shown && !lines.cts)) {
      hide(r, QT_TRANSLATE_NOOP("Messages", "Cable Disconnected from Radio"), "DSR De-Asserted");
    } else if (!view.shown && lines.dsr && lines.cts) {
      showAndRestart(r, "DSR Asserted");
      return r;
    }
  }
  // These are set whenever the line is on and its panel is empty, whatever the mask or page says.
  r.countCtsRise = lines.cts && !view.ctsPanelShown;
  r.countDcdRise = lines.dcd && !view.dcdPanelShown;
  return r;
}
