// SPDX-License-Identifier: Apache-2.0
#include "FieldEditing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "TranslatableText.h"

std::string FixedTwoDecimals(float value) {
  // A float times 100 is exact in a double, so the rounding below sees the true value.
  const double hundredths = std::round(static_cast<double>(value) * 100.0);
  const long long n = static_cast<long long>(std::fabs(hundredths));
  char text[48];
  // A value that rounds to -0.0 prints "0.00" without a sign, because -0.0 < 0 is false; n % 100
  // is padded to two digits, so 605 hundredths gives "6.05".
  std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", n / 100, n % 100);
  return text;
}

// Model 420 has its own factor and every other model shares one, with the two factors written to
// different numbers of decimals.
double HopDisplayFactor(int model) { return model == 420 ? 0.185185185 : 0.0694444; }
double DelayDisplayFactor(int model) { return model == 420 ? 0.185185185 : 0.069444444; }

namespace {
float HopMilliseconds(int hopPosition, int model) {
  // Multiplied in double, then narrowed to float before formatting.
  return static_cast<float>(hopPosition * HopDisplayFactor(model));
}
}  // namespace

std::string HopDurationText(int hopPosition, int model) {
  return FixedTwoDecimals(HopMilliseconds(hopPosition, model));
}

std::string TransmitDelayText(int delayPosition, int hopPosition, int model) {
  // The whole product is taken in double and narrowed once, whereas TransmitDelayTextForHop
  // narrows the hop first and uses the other factor, so the two displays can differ in the last
  // digit.
  return FixedTwoDecimals(
      static_cast<float>(delayPosition * DelayDisplayFactor(model) * hopPosition));
}

std::string TransmitDelayTextForHop(int delayPosition, int hopPosition, int model) {
  const float hop = HopMilliseconds(hopPosition, model);
  return FixedTwoDecimals(static_cast<float>(delayPosition * hop));
}

// Four bytes per step: position 8 shows "32".
std::string BaseSlotText(int position) { return std::to_string(4 * position); }

NumericEditRule RuleFor(NumericField field) {
  // Shared by the fields whose not-a-digit and over-limit messages are the same text.
  constexpr const char* k255 =
      QT_TRANSLATE_NOOP("Messages", "Value must be a decimal number between 0 and 255.");
  constexpr const char* k208 =
      QT_TRANSLATE_NOOP("Messages", "Value must be a decimal number between 0 and 208.");
  switch (field) {
    case NumericField::NetworkKey:
      // Only the network key has an over-limit message that differs from its not-a-digit one.
      return {255, QT_TRANSLATE_NOOP("Messages", "Network Key Error"), k255,
              QT_TRANSLATE_NOOP("Messages", "Value must be a decimal number less than 255.")};
    case NumericField::MinimumPacket:
      return {255, QT_TRANSLATE_NOOP("Messages", "Minimum Packet Error"), k255, k255};
    case NumericField::PacketRetry:
      return {255, QT_TRANSLATE_NOOP("Messages", "Packet Retry Error"), k255, k255};
    case NumericField::MaximumPacket:
      return {208, QT_TRANSLATE_NOOP("Messages", "Maximum Packet Error"), k208, k208};
  }
  // Reached only for a value outside the enumerators; the limit is then 0.
  return {0, "", "", ""};
}

namespace {
// The whole text as a decimal number; 999 when it is not one (or does not fit).
long CandidateValue(const std::string& text) {
  // from_chars must consume the whole text, so "12a" or a value too large for long both give 999,
  // which is over every limit here.
  long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return 999;
  return value;
}
}  // namespace

KeyDecision DecideNumericKey(const std::string& currentText, char32_t key, int limit) {
  const int end = static_cast<int>(currentText.size());
  // The caret is at the end with no selection, so the digit is appended: "25" and '6' judge "256".
  return DecideTypedKey({currentText, end, end, 0}, key, limit);
}

KeyDecision DecideTypedKey(const EditState& edit, char32_t key, int limit) {
  // Backspace always passes, even when the text it leaves would be empty.
  if (key == kBackspace) return KeyDecision::Pass;
  // Every other non-digit is refused, control keys included.
  if (key < U'0' || key > U'9') return KeyDecision::RefuseNotDigit;
  const int size = static_cast<int>(edit.text.size());
  const bool selected = edit.selectionLength > 0;
  // A caret or selection start outside the text is clamped, and the selection is cut to what
  // remains after it. With "25", the first character selected and '3' typed, "35" is judged and
  // passes at 255.
  const int from = std::clamp(selected ? edit.selectionStart : edit.caret, 0, size);
  const int length = selected ? std::min(edit.selectionLength, size - from) : 0;
  std::string candidate = edit.text;
  candidate.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(length), 1,
                    static_cast<char>(key));
  return CandidateValue(candidate) > limit ? KeyDecision::RefuseOverLimit : KeyDecision::Pass;
}

std::string BaudrateRefusal(int model, const std::string& rateText, bool protocolSupported) {
  // Only "1200" without the protocol command can be refused; on any other model the result is
  // empty as well.
  if (rateText != "1200" || protocolSupported) return {};
  if (model == 420) return QT_TRANSLATE_NOOP("Messages", "1200 is not valid for a KRX420 radio");
  if (model == 6350) return QT_TRANSLATE_NOOP("Messages", "1200 is not valid for a KRX6350 radio");
  return {};
}
