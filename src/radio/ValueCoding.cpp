// SPDX-License-Identifier: Apache-2.0
#include "ValueCoding.h"

#include <cstdio>
#include <vector>

#include "RadioIdentity.h"
#include "ReadoutDecoding.h"

std::string Hex2(int value) {
  char text[16];
  // The width is a minimum and never cuts digits, and the buffer holds all eight digits of any
  // 32-bit value.
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  return text;
}

namespace {
// HexValue returns this fallback when a reply is not a hexadecimal number, so it marks an
// unreadable reply.
constexpr int kNoNumber = -1;

std::optional<int> hexOf(std::string_view reply) {
  const int v = HexValue(reply, kNoNumber);
  if (v == kNoNumber) return std::nullopt;
  return v;
}

// One of the codes "00" up to `highest`.
std::optional<int> choiceOf(std::string_view reply, int highest) {
  // Compares with the upper-case two-digit text, so "0a" or "A" match no code; with highest 3,
  // only "00" to "03" are accepted.
  for (int v = 0; v <= highest; ++v)
    if (reply == Hex2(v)) return v;
  return std::nullopt;
}

std::optional<int> modeItem(std::string_view reply) {
  const int item = ProtocolModeItem(reply);
  if (item < 0) return std::nullopt;
  return item;
}

std::optional<int> bandItem(int model, std::string_view reply) {
  const int code = HexValue(reply, kNoNumber);
  // A reply that is not a number reads as -1 and gives nothing before any table lookup.
  if (code < 0) return std::nullopt;
  return FrequencyItem(model, code);
}

std::optional<int> distanceItem(std::string_view reply) {
  const std::optional<int> distance = hexOf(reply);
  if (!distance) return std::nullopt;
  return RangeItem(*distance);
}

std::optional<int> escapeItem(std::string_view reply) {
  if (reply == "01") return 0;
  if (reply == "02") return 1;
  return std::nullopt;
}

std::optional<std::string> modeCode(int item) {
  const std::vector<std::string>& codes = ProtocolModeCodes();
  if (item < 0 || item >= static_cast<int>(codes.size())) return std::nullopt;
  return codes[static_cast<std::size_t>(item)];
}

// The band codes by item: the 6310 list (which the 6311 shares) and the lists of the others.
std::optional<std::string> bandCode(int model, int item) {
  // Item i writes the code at index i of its model's list; models other than 6310 and 6311 write
  // the item number itself as two digits.
  static const char* const k6310[] = {"00", "02", "05", "07", "01", "05", "06"};
  static const char* const kOther[] = {"00", "01", "02", "03", "04", "05", "06"};
  if (item < 0 || item > 6) return std::nullopt;
  return (model == 6310 || model == 6311) ? k6310[item] : kOther[item];
}

// 0 for item 0, else the band's midpoint in tenths of a mile.
std::optional<std::string> distanceCode(int item) {
  // Example: item 3 writes 20 * 3 - 10 = 50, which is "32"; item 12 writes 230, which is "E6".
  if (item < 0 || item > 12) return std::nullopt;
  return item == 0 ? "00" : Hex2(20 * item - 10);
}

std::optional<std::string> escapeCode(int item) {
  if (item != 0 && item != 1) return std::nullopt;
  return item == 0 ? "01" : "02";
}
}  // namespace

std::optional<int> DecodeValue(const RadioConfig& c, const Parameter& p, std::string_view reply) {
  // Choice accepts codes only up to the parameter's fileMaximum; Own has no coding here and gives
  // nothing.
  switch (p.coding) {
    case Coding::Hex: return hexOf(reply);
    case Coding::Choice: return choiceOf(reply, p.fileMaximum);
    case Coding::ModeCode: return modeItem(reply);
    case Coding::Band: return bandItem(c.RadioModel, reply);
    case Coding::Distance: return distanceItem(reply);
    case Coding::Escape: return escapeItem(reply);
    case Coding::Own: break;
  }
  return std::nullopt;
}

std::optional<std::string> EncodeValue(const RadioConfig& c, const Parameter& p, int value) {
  switch (p.coding) {
    case Coding::Hex:
    // Hex and Choice write the value as two-digit hexadecimal with no range check.
    case Coding::Choice: return Hex2(value);
    case Coding::ModeCode: return modeCode(value);
    case Coding::Band: return bandCode(c.RadioModel, value);
    case Coding::Distance: return distanceCode(value);
    // Only items 0 and 1 have an escape argument; any other item gives nothing.
    case Coding::Escape: return escapeCode(value);
    case Coding::Own: break;
  }
  return std::nullopt;
}

bool WaitsForCleanPass(Coding coding) {
  return coding == Coding::Band || coding == Coding::Distance || coding == Coding::Escape;
}
