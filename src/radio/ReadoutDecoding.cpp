// SPDX-License-Identifier: Apache-2.0
#include "ReadoutDecoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

#include "RadioIdentity.h"

// More than 8 digits is refused before parsing, and the whole text must parse as hex: "1F" gives
// 31. "0x1F", "-1" and anything above INT_MAX, such as "80000000", give `fallback`.
int HexValue(std::string_view value, int fallback) {
  if (value.empty() || value.size() > 8) return fallback;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v, 16);
  if (ec != std::errc() || end != value.data() + value.size() || v > INT_MAX) return fallback;
  return static_cast<int>(v);
}

// Returns the position of the first exact match. For example, "02" among {"00","01","02"} gives 2;
// no match gives nullopt.
std::optional<int> ChoiceOf(std::string_view value,
                            std::initializer_list<std::string_view> choices) {
  int i = 0;
  for (std::string_view c : choices) {
    if (value == c) return i;
    ++i;
  }
  return std::nullopt;
}

// Reads the number right after the first "KRX", up to the next space: "KRX6350 v2" gives 6350.
// Text without "KRX" gives nullopt. A "KRX" not followed by a plain number, including one with a
// sign or one that overflows, gives 6310.
std::optional<int> ModelFromIdentification(std::string_view text) {
  const auto krx = text.find("KRX");
  if (krx == std::string_view::npos) return std::nullopt;
  std::string_view digits = text.substr(krx + 3);
  digits = digits.substr(0, digits.find(' '));
  int model = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), model);
  const bool number = !digits.empty() && digits[0] >= '0' && digits[0] <= '9' &&
                      ec == std::errc() && end == digits.data() + digits.size();
  if (!number) return 6310;
  return model;
}

int ProtocolModeItem(std::string_view value) {
  const std::vector<std::string>& codes = ProtocolModeCodes();
  const auto item = std::find(codes.begin(), codes.end(), value);
  return item == codes.end() ? -1 : static_cast<int>(item - codes.begin());
}

// When `wd` is "3F", only `wu` "00" yields a flag. For any other `wd`, `wu` "01" gives the first
// flag and every other reply gives the second.
RouterFlags RouterModeFromReplies(std::string_view wd, std::string_view wu) {
  constexpr RouterFlags pointPoint{1, 0}, pointMultiPoint{0, 1}, neither{0, 0};
  if (wd == "3F") return wu == "00" ? pointMultiPoint : neither;
  return wu == "01" ? pointPoint : pointMultiPoint;
}

// Rounds up to steps of 20: 0 gives 0, 1..20 gives 1, 21..40 gives 2, 240 gives 12; values outside
// 0..240 give nullopt.
std::optional<int> RangeItem(int distance) {
  if (distance < 0 || distance > 240) return std::nullopt;
  return (distance + 19) / 20;
}

// The table is chosen by model: 420, 6350, or any other model uses the 6310 table. Model 420 with
// band code 2 finds -1 and so returns nullopt.
std::optional<int> FrequencyItem(int model, int bandCode) {
  // Item for band codes 0..7; -1 where the model has none.
  constexpr std::array<int, 8> for6310{0, 4, 1, 3, 4, 2, 6, 3};
  constexpr std::array<int, 8> for6350{0, 1, 2, 3, 4, 5, 6, 3};
  constexpr std::array<int, 8> for420{0, 1, -1, 3, 4, -1, 6, 3};
  if (bandCode < 0 || bandCode > 7) return std::nullopt;
  const auto& table = model == 420 ? for420 : model == 6350 ? for6350 : for6310;
  const int item = table[static_cast<std::size_t>(bandCode)];
  // The table names items some models' lists do not have; such a code leaves the item alone
  // rather than confirming a value no item shows.
  if (item < 0 || item >= static_cast<int>(FrequencyItems(model).size())) return std::nullopt;
  return item;
}

std::optional<SerialFormat> SerialFormatFor(std::string_view value) {
  static constexpr std::array<SerialFormat, 9> rows{{
      {8, 1, "NO PARITY", 0, " (8-N-1)", 0},
      {8, 1, "ODD PARITY", 1, " (8-O-1)", 1},
      {8, 1, "EVEN PARITY", 2, " (8-E-1)", 2},
      {7, 2, "NO PARITY", 0, " (7-N-2)", 3},
      {7, 2, "EVEN PARITY", 2, " (7-E-2)", 4},
      {7, 2, "ODD PARITY", 1, " (7-O-2)", 5},
      {7, 1, "NONE PARITY", 0, " (7-N-1)", 6},
      {7, 1, "EVEN PARITY", 2, " (7-E-1)", 7},
      {7, 1, "ODD PARITY", 1, " (7-O-1)", 8},
  }};
  // An "Error" reply still yields the 8-N-1 row, but with -1 in its last field, where code "00"
  // has 0.
  if (value == kErrorReply) return SerialFormat{8, 1, "NO PARITY", 0, " (8-N-1)", -1};
  // Codes "00".."08" index the rows in order, so "04" gives the 7-E-2 row; any other reply gives
  // nullopt.
  auto code = ChoiceOf(value, {"00", "01", "02", "03", "04", "05", "06", "07", "08"});
  if (!code) return std::nullopt;
  return rows[static_cast<std::size_t>(*code)];
}

std::optional<int> UnitTypeFromReply(std::string_view value) {
  return ChoiceOf(value, {"00", "01", "02", "03"});
}

// Pairs are separated by single spaces: "123456" gives "12 34 56", and an odd length leaves a last
// group of one, as in "12345" giving "12 34 5".
std::string GroupInPairs(std::string_view serial) {
  std::string grouped;
  for (std::size_t i = 0; i < serial.size(); i += 2) {
    if (i > 0) grouped += ' ';
    grouped += serial.substr(i, 2);
  }
  return grouped;
}

// The whole text must be decimal digits. Empty, partly numeric, negative or overflowing text all
// give 0, the same as "0".
int SerialNumberValue(std::string_view serial) {
  int v = 0;
  auto [end, ec] = std::from_chars(serial.data(), serial.data() + serial.size(), v, 10);
  if (serial.empty() || ec != std::errc() || end != serial.data() + serial.size() || v < 0)
    return 0;
  return v;
}

std::string SaveFileNameFor(std::string_view serial) { return "ql_" + std::string(serial); }

// Fixed notation with two decimals: 3.14159 gives "3.14". A value whose digits do not fit in 64
// characters, such as 1e300, gives an empty string.
std::string FormatTwoDecimals(double value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

// Uses up to 15 significant digits with trailing zeros dropped: 0.1 + 0.2 gives "0.3", and 1e20
// switches to exponent form, "1e+20".
std::string FormatShortest(double value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(text, end) : std::string();
}
