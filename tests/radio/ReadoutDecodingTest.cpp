// SPDX-License-Identifier: Apache-2.0
// The read-out's decoding rules, one table per rule.
#include <gtest/gtest.h>

#include <climits>

#include "ReadoutDecoding.h"
#include "RssiScale.h"

// HexValue reads the whole text as hex in either case. Empty text, "Error", a bad digit, a leading
// space, a sign, or a value beyond INT_MAX ("80000000", nine digits) gives the fallback. "5A" with
// 90 is a real value, since 0x5A is 90.
TEST(ReadoutDecoding, HexValuesAndTheirFallback) {
  struct Row {
    const char* value;
    int fallback;
    int expected;
  };
  const Row rows[] = {
      {"3F", 0, 63},
      {"0A", 0, 10},
      {"00", 0, 0},
      {"ff", 0, 255},
      {"5A", 90, 90},
      {"", 0, 0},
      {"", 90, 90},
      {"Error", 0, 0},
      {"Error", 90, 90},
      {"3G", 0, 0},
      {" 3F", 0, 0},
      {"-1", 0, 0},
      {"7FFFFFFF", 0, INT_MAX},
      {"80000000", 7, 7},
      {"123456789", 5, 5},
  };
  for (const Row& r : rows) EXPECT_EQ(HexValue(r.value, r.fallback), r.expected) << r.value;
}

// "KRX" directly followed by digits gives that number, wherever it stands in the text. "KRX"
// without digits right after it gives 6310. Lower case, empty text and "Error" give no model.
TEST(ReadoutDecoding, ModelFromTheIdentificationText) {
  struct Row {
    const char* text;
    std::optional<int> model;
  };
  const Row rows[] = {
      {"KRX6310 2.4GHz FHSS Radio Modem  V2.14", 6310},
      {"KRX420 900MHz FHSS Radio Modem  V2.14", 420},
      {"Copyright KRX6350 2.4GHz", 6350},
      {"KRX6311", 6311},
      {"KRX 420", 6310},
      {"KRXabc def", 6310},
      {"KRX-5 x", 6310},
      {"KRX", 6310},
      {"krx420 x", std::nullopt},
      {"", std::nullopt},
      {"Error", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(ModelFromIdentification(r.text), r.model) << r.text;
}

TEST(ReadoutDecoding, ProtocolModeRouterModeAndChoices) {
  // Only the listed codes map to an item. Lower-case "0a", unlisted "03" and empty text give -1.
  EXPECT_EQ(ProtocolModeItem("00"), 0);
  EXPECT_EQ(ProtocolModeItem("0A"), 5);
  EXPECT_EQ(ProtocolModeItem("14"), 9);
  EXPECT_EQ(ProtocolModeItem("0a"), -1);
  EXPECT_EQ(ProtocolModeItem("03"), -1);
  EXPECT_EQ(ProtocolModeItem(""), -1);

  // The rows show that "3F" in wd with "00" in wu gives {0, 1}, and any other wu gives {0, 0}. Any
  // other wd, including lower case and empty, gives {1, 0} for "01" and {0, 1} otherwise.
  struct Row {
    const char* wd;
    const char* wu;
    RouterFlags flags;
  };
  const Row rows[] = {
      {"3F", "00", {0, 1}},
      {"3F", "01", {0, 0}},
      {"3F", "", {0, 0}},
      {"30", "01", {1, 0}},
      {"30", "00", {0, 1}},
      {"", "", {0, 1}},
      {"3f", "00", {0, 1}},  // only the upper-case reply is the Point-MultiPoint router
                             // value
      {"3f", "01", {1, 0}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(RouterModeFromReplies(r.wd, r.wu), r.flags) << r.wd << "/" << r.wu;

  // ChoiceOf needs an exact text match, so "1" does not find "01". Unit type replies stop at "03".
  EXPECT_EQ(ChoiceOf("01", {"00", "01"}), 1);
  EXPECT_EQ(ChoiceOf("1", {"00", "01"}), std::nullopt);
  EXPECT_EQ(ChoiceOf("", {"00", "01"}), std::nullopt);
  EXPECT_EQ(UnitTypeFromReply("03"), 3);
  EXPECT_EQ(UnitTypeFromReply("04"), std::nullopt);
  EXPECT_EQ(UnitTypeName(2), "REPEATER");
  EXPECT_EQ(UnitTypeTitle(3), "Root Parameters");
}

// Each band covers twenty units, rounded up. For example, 30/20 = 1.5 rounds up to item 2, and 221
// gives 12. Zero is its own item 0, and anything negative or above 240 gives no item.
TEST(ReadoutDecoding, RangeBandsOfTwentyUpTo240) {
  struct Row {
    int distance;
    std::optional<int> item;
  };
  const Row rows[] = {{0, 0},
                      {1, 1},
                      {20, 1},
                      {21, 2},
                      {30, 2},
                      {40, 2},
                      {41, 3},
                      {221, 12},
                      {240, 12},
                      {241, std::nullopt},
                      {245, std::nullopt},
                      {-1, std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(RangeItem(r.distance), r.item) << r.distance;
}

// Each model has its own code-to-item map, and 6311 shares 6310's. A 420 takes only codes 0 and 1,
// and any code without an item gives nullopt.
TEST(ReadoutDecoding, FrequencyItemsByModel) {
  struct Row {
    int model;
    int code;
    std::optional<int> item;
  };
  const Row rows[] = {
      {6310, 0, 0},
      {6310, 1, 4},
      {6310, 2, 1},
      {6310, 3, 3},
      {6310, 4, 4},
      {6310, 5, 2},
      {6310, 7, 3},
      {6310, 8, std::nullopt},
      {6310, 6, std::nullopt},  // the five-item 6310 list has no item 6
      {6311, 5, 2},
      {6350, 1, 1},
      {6350, 5, 5},
      {6350, 6, 6},
      {6350, 7, 3},
      {6350, 8, std::nullopt},
      {420, 0, 0},
      {420, 1, 1},
      {420, 2, std::nullopt},
      {420, 5, std::nullopt},
      {420, 3, std::nullopt},  // item 3 of the table is beyond the two-item 420 list
  };
  for (const Row& r : rows)
    EXPECT_EQ(FrequencyItem(r.model, r.code), r.item) << r.model << " code " << r.code;
}

// Codes "00" to "08" map to a format, and "Error" gives 8-N-1 with index -1. Matching is
// case-sensitive, so "error" gives nothing. Code "06" carries the text "NONE PARITY" but parity
// code 0.
TEST(ReadoutDecoding, SerialFormatTable) {
  struct Row {
    const char* value;
    int dataBits, stopBits;
    const char* parity;
    int parityCode;
    const char* suffix;
    int index;
  };
  const Row rows[] = {
      {"00", 8, 1, "NO PARITY", 0, " (8-N-1)", 0},
      {"01", 8, 1, "ODD PARITY", 1, " (8-O-1)", 1},
      {"02", 8, 1, "EVEN PARITY", 2, " (8-E-1)", 2},
      {"03", 7, 2, "NO PARITY", 0, " (7-N-2)", 3},
      {"04", 7, 2, "EVEN PARITY", 2, " (7-E-2)", 4},
      {"05", 7, 2, "ODD PARITY", 1, " (7-O-2)", 5},
      {"06", 7, 1, "NONE PARITY", 0, " (7-N-1)", 6},
      {"07", 7, 1, "EVEN PARITY", 2, " (7-E-1)", 7},
      {"08", 7, 1, "ODD PARITY", 1, " (7-O-1)", 8},
      {"Error", 8, 1, "NO PARITY", 0, " (8-N-1)", -1},
  };
  for (const Row& r : rows) {
    auto f = SerialFormatFor(r.value);
    ASSERT_TRUE(f) << r.value;
    EXPECT_EQ(f->dataBits, r.dataBits) << r.value;
    EXPECT_EQ(f->stopBits, r.stopBits) << r.value;
    EXPECT_EQ(f->parityText, r.parity) << r.value;
    EXPECT_EQ(f->parityCode, r.parityCode) << r.value;
    EXPECT_EQ(f->suffix, r.suffix) << r.value;
    EXPECT_EQ(f->index, r.index) << r.value;
  }
  for (const char* other : {"", "09", "8", "error"}) EXPECT_FALSE(SerialFormatFor(other)) << other;
}

// The six-item list must be the first six of the nine, and each text is rebuilt from the format's
// own fields.
TEST(ReadoutDecoding, SerialFormatListNamesWhatEachCodeSets) {
  const auto six = SerialFormatTexts(false);
  const auto nine = SerialFormatTexts(true);
  ASSERT_EQ(six.size(), 6u);
  ASSERT_EQ(nine.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    auto f = SerialFormatFor(std::string("0") + char('0' + i));
    ASSERT_TRUE(f);
    // Parity code 0, 1 and 2 maps to N, O and E, the same letters the table's suffixes use.
    const char parity = f->parityCode == 0 ? 'N' : f->parityCode == 1 ? 'O' : 'E';
    const std::string expected =
        std::to_string(f->dataBits) + "-" + parity + "-" + std::to_string(f->stopBits);
    EXPECT_EQ(nine[static_cast<std::size_t>(i)], expected) << "item " << i;
    EXPECT_EQ(f->suffix, " (" + expected + ")") << "item " << i;
    if (i < 6) {
      EXPECT_EQ(six[static_cast<std::size_t>(i)], expected) << "item " << i;
    }
  }
}

// Serials are grouped into spaced pairs, with a shorter last piece for odd lengths. The value is
// read as decimal, and hex letters or eleven digits, beyond int, give 0.
TEST(ReadoutDecoding, SerialNumberGroupsValueAndFileName) {
  struct Row {
    const char* serial;
    const char* grouped;
    int value;
  };
  const Row rows[] = {
      {"001234", "00 12 34", 1234},   {"0A1B2C", "0A 1B 2C", 0},
      {"123456", "12 34 56", 123456}, {"", "", 0},
      {"12345", "12 34 5", 12345},    {"99999999999", "99 99 99 99 99 9", 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(GroupInPairs(r.serial), r.grouped) << r.serial;
    EXPECT_EQ(SerialNumberValue(r.serial), r.value) << r.serial;
  }
  EXPECT_EQ(SaveFileNameFor("001234"), "ql_001234");
}

// The expected texts use a decimal point whatever the locale. 90 * 0.0694444 = 6.249996 rounds to
// "6.25", and 385/52 keeps 15 significant digits.
TEST(ReadoutDecoding, NumberTextsIgnoreTheLocale) {
  EXPECT_EQ(FormatTwoDecimals(90 * 0.0694444), "6.25");
  EXPECT_EQ(FormatTwoDecimals(90 * 0.185185185), "16.67");
  EXPECT_EQ(FormatTwoDecimals(0), "0.00");
  EXPECT_EQ(FormatShortest(5.5), "5.5");
  EXPECT_EQ(FormatShortest(385.0 / 52), "7.40384615384615");
  EXPECT_EQ(FormatShortest(-385), "-385");
}

// The first two rows both fit 385 divided by the difference of the readings: 385/70 = 5.5 and
// 385/55 = 7.0. Swapped readings flip the sign, and equal readings, where the difference is zero,
// give kRssiChartSpan.
TEST(ReadoutDecoding, RssiScaleOverTheCalibrationDistance) {
  EXPECT_DOUBLE_EQ(RssiScaleFor(125, 55), 5.5);
  EXPECT_DOUBLE_EQ(RssiScaleFor(105, 50), 7.0);
  EXPECT_DOUBLE_EQ(RssiScaleFor(60, 60), kRssiChartSpan);
  EXPECT_DOUBLE_EQ(RssiScaleFor(0, 0), kRssiChartSpan);
  EXPECT_DOUBLE_EQ(RssiScaleFor(55, 125), -5.5);
}
