// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the field editors show and decide, apart from the windows: the track-bar displays, the
// keystroke filters of the numeric edits and the baud-rate check.
#include <string>

#include "TranslatableText.h"

// "6.25": a millisecond value with exactly two decimals, halves rounded away from zero.
std::string FixedTwoDecimals(float value);

// Milliseconds per hop-duration step, as the hop display and the delay display use them; the
// two are written to different numbers of decimals. Model 6311 takes the 6310's.
double HopDisplayFactor(int model);
double DelayDisplayFactor(int model);

// The hop-duration display for a track-bar position.
std::string HopDurationText(int hopPosition, int model);
// The transmit-delay display when the delay bar moves: delay x factor x hop position.
std::string TransmitDelayText(int delayPosition, int hopPosition, int model);
// The transmit-delay display when the hop bar moves: delay x the hop shown beside it.
std::string TransmitDelayTextForHop(int delayPosition, int hopPosition, int model);
// The base-slot display: four bytes per step.
std::string BaseSlotText(int position);

// The four numeric edits with a keystroke filter.
enum class NumericField { NetworkKey, MinimumPacket, PacketRetry, MaximumPacket };

struct NumericEditRule {
  int limit;
  const char* caption;
  const char* notDigitMessage;
  const char* overLimitMessage;
};
NumericEditRule RuleFor(NumericField field);

enum class KeyDecision { Pass, RefuseNotDigit, RefuseOverLimit };
inline constexpr char32_t kBackspace = 8;
// A typed character against the edit's current text: backspace and digits that keep the text
// (with the digit appended at its end) within the limit pass. A candidate that is not a
// number counts as 999.
KeyDecision DecideNumericKey(const std::string& currentText, char32_t key, int limit);
// The same for a digit typed into an edit as it stands: the text it would then hold (the
// selection replaced, or the digit inserted at the caret) is judged.
struct EditState {
  std::string text;
  int caret;
  int selectionStart;
  int selectionLength;
};
KeyDecision DecideTypedKey(const EditState& edit, char32_t key, int limit);

// The message when the chosen rate is not valid on the radio at hand (1200 on a 420 or 6350
// without the protocol command), empty when the rate may stay.
std::string BaudrateRefusal(int model, const std::string& rateText, bool protocolSupported);
inline constexpr const char* kBaudrateErrorCaption =
    QT_TRANSLATE_NOOP("Messages", "Baudrate Error");
