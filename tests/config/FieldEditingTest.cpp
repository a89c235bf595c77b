// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "FieldEditing.h"
#include "RadioConfig.h"
#include "UnitTypeDisplay.h"

// The rows fix the rounding. 0.125 and 159.375 are exact in float and round up. 1.005f is stored
// just below 1.005, so it gives "1.00". 9.9999936 carries into a new integer digit as "10.00", and
// whole values still get two decimals.
TEST(FixedTwoDecimals, RoundsHalvesAwayFromZeroAndKeepsTwoDecimals) {
  const struct {
    float value;
    const char* text;
  } rows[] = {{0.0f, "0.00"},       {2.5f, "2.50"},   {0.125f, "0.13"},
              {159.375f, "159.38"}, {1.005f, "1.00"}, {9.9999936f, "10.00"},
              {6.2499962f, "6.25"}, {0.004f, "0.00"}, {255.0f, "255.00"}};
  // The streamed value names the failing row, since all rows run inside one test.
  for (const auto& row : rows) EXPECT_EQ(FixedTwoDecimals(row.value), row.text) << row.value;
}

// Every row fits the position divided by 14.4 on 6310, 6311 and 6350, and by 5.4 on 420. For
// example, 144 / 14.4 = 10.00, 255 / 14.4 = 17.708 shown as "17.71", and 135 / 5.4 = 25.00.
TEST(TrackBarDisplays, HopDurationPerModel) {
  const struct {
    int model;
    int position;
    const char* text;
  } rows[] = {{6310, 90, "6.25"},   {6350, 90, "6.25"},   {6311, 90, "6.25"},
              {420, 90, "16.67"},   {6310, 144, "10.00"}, {420, 135, "25.00"},
              {6310, 255, "17.71"}, {420, 54, "10.00"},   {6310, 30, "2.08"}};
  for (const auto& row : rows)
    EXPECT_EQ(HopDurationText(row.position, row.model), row.text)
        << row.model << " at " << row.position;
}

// Each row is the delay count times the hop length HopDurationText gives. On 6310 at 144 that is 3
// × 10.00 = 30.00, and on 420 at 135 it is 3 × 25.00 = 75.00. A delay of zero gives "0.00"
// whatever the hop.
TEST(TrackBarDisplays, TransmitDelayIsAWholeNumberOfHops) {
  const struct {
    int model;
    int delay;
    int hop;
    const char* fromDelayBar;
    const char* fromHopBar;
  } rows[] = {
      {6310, 3, 144, "30.00", "30.00"},
      {420, 3, 135, "75.00", "75.00"},
      {6310, 0, 255, "0.00", "0.00"},
      {6311, 1, 90, "6.25", "6.25"},
      // The delay bar uses the longer factor, the hop bar the hop it shows: the two may part
      // in the last decimal.
      {6310, 9, 255, "159.38", "159.37"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TransmitDelayText(row.delay, row.hop, row.model), row.fromDelayBar)
        << row.model << " " << row.delay << "x" << row.hop;
    // Both texts are checked for each row. In the 9 × 255 row the exact product 9 × 255 / 14.4 is
    // 159.375, which rounds up to 159.38. The hop-bar text is 159.37, so the value behind it must
    // lie below that half.
    EXPECT_EQ(TransmitDelayTextForHop(row.delay, row.hop, row.model), row.fromHopBar)
        << row.model << " " << row.delay << "x" << row.hop;
  }
}

// The text is four times the position: 47 gives 188 and 52 gives 208. Zero stays "0", with no
// decimals.
TEST(TrackBarDisplays, BaseSlotCountsFourBytesPerStep) {
  EXPECT_EQ(BaseSlotText(0), "0");
  EXPECT_EQ(BaseSlotText(1), "4");
  EXPECT_EQ(BaseSlotText(47), "188");
  EXPECT_EQ(BaseSlotText(52), "208");
}

// The candidate is the current text with the key appended. "25" plus '5' gives 255, which passes
// because the limit is inclusive; plus '6' gives 256, which is refused. The key is judged before
// the candidate, so only ASCII digits reach the limit check. Control characters and digits of
// other scripts are refused as non-digits, and backspace passes whatever the text holds.
TEST(NumericKeyFilter, DecidesPerKeyAndCandidate) {
  using K = KeyDecision;
  const struct {
    const char* text;
    char32_t key;
    int limit;
    KeyDecision decision;
  } rows[] = {
      {"", U'2', 255, K::Pass},
      {"2", U'5', 255, K::Pass},
      {"25", U'5', 255, K::Pass},
      {"25", U'6', 255, K::RefuseOverLimit},
      {"", U'a', 255, K::RefuseNotDigit},
      {"12", U' ', 255, K::RefuseNotDigit},
      {"12", U'-', 255, K::RefuseNotDigit},
      {"12", 13, 255, K::RefuseNotDigit},        // Enter types a character too
      {"12", 3, 255, K::RefuseNotDigit},         // so does Ctrl+C
      {"1", U'\u0663', 255, K::RefuseNotDigit},  // a digit of another script
      {"12", kBackspace, 255, K::Pass},
      {"", kBackspace, 255, K::Pass},
      {"999", kBackspace, 255, K::Pass},
      {"20", U'8', 208, K::Pass},
      {"20", U'9', 208, K::RefuseOverLimit},
      {"21", U'0', 255, K::Pass},              // 210 passes the 255 limit
      {"abc", U'1', 255, K::RefuseOverLimit},  // unreadable candidate counts as 999
      {"00000000000000000000", U'7', 255, K::Pass},
      {"99999999999999999999", U'9', 255, K::RefuseOverLimit},
  };
  // Twenty leading zeros plus '7' read as 7 and pass, so zeros alone never count as overflow.
  // Twenty nines plus '9' must be refused as over the limit.
  for (const auto& row : rows)
    EXPECT_EQ(DecideNumericKey(row.text, row.key, row.limit), row.decision)
        << '"' << row.text << "\" + " << static_cast<unsigned>(row.key) << " limit " << row.limit;
}

// Only the network key has its own over-limit wording. The other three edits show the not-digit
// message for both refusals, and the maximum packet edit carries 208 in its limit and its text.
TEST(NumericKeyFilter, RulesOfTheFourEdits) {
  const std::string k255 = "Value must be a decimal number between 0 and 255.";
  const std::string k208 = "Value must be a decimal number between 0 and 208.";
  const struct {
    NumericField field;
    int limit;
    std::string caption, notDigit, overLimit;
  } rows[] = {
      {NumericField::NetworkKey, 255, "Network Key Error", k255,
       "Value must be a decimal number less than 255."},
      {NumericField::MinimumPacket, 255, "Minimum Packet Error", k255, k255},
      {NumericField::PacketRetry, 255, "Packet Retry Error", k255, k255},
      {NumericField::MaximumPacket, 208, "Maximum Packet Error", k208, k208},
  };
  for (const auto& row : rows) {
    const NumericEditRule rule = RuleFor(row.field);
    EXPECT_EQ(rule.limit, row.limit) << row.caption;
    EXPECT_EQ(rule.caption, row.caption);
    EXPECT_EQ(rule.notDigitMessage, row.notDigit) << row.caption;
    EXPECT_EQ(rule.overLimitMessage, row.overLimit) << row.caption;
  }
}

// The refusal is empty unless three things hold: the rate is exactly "1200", the model is 420 or
// 6350, and the radio lacks the protocol command. With the command, 1200 is accepted on both. 6310
// and 6311 never refuse, and an empty rate is not refused.
TEST(BaudrateCheck, RefusesOnly1200OnA420Or6350WithoutTheProtocolCommand) {
  const struct {
    int model;
    const char* rate;
    bool protocolSupported;
    const char* refusal;
  } rows[] = {
      {420, "1200", false, "1200 is not valid for a KRX420 radio"},
      {6350, "1200", false, "1200 is not valid for a KRX6350 radio"},
      {420, "1200", true, ""},
      {6350, "1200", true, ""},
      {420, "2400", false, ""},
      {6350, "115200", false, ""},
      {6310, "1200", false, ""},
      {6311, "1200", false, ""},
      {420, "", false, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(BaudrateRefusal(row.model, row.rate, row.protocolSupported), row.refusal)
        << row.model << " " << row.rate << " " << row.protocolSupported;
  // The caption is checked apart from the rows because it does not vary with model or rate.
  EXPECT_STREQ(kBaudrateErrorCaption, "Baudrate Error");
}

// On family 1 the repeater flag is ignored, and the panel choice alone gives Base or Remote. On
// family 2 the flag turns Base into Root and Remote into Repeater. IsBaseSide follows the panel
// flag, so it is true for both Base and Root.
TEST(UnitTypePresentation, PanelAndRouterChoiceGiveTheUnitType) {
  const struct {
    bool base;
    bool repeaterMode;
    int family;
    int unitType;
    const char* name;
    const char* title;
  } rows[] = {
      {true, false, 1, kBase, "BASE", "Base Parameters"},
      {false, false, 1, kRemote, "REMOTE", "Remote Parameters"},
      // On family 1 the second router button is Point-MultiPoint, not a unit type.
      {true, true, 1, kBase, "BASE", "Base Parameters"},
      {false, true, 1, kRemote, "REMOTE", "Remote Parameters"},
      {true, false, 2, kBase, "BASE", "Base Parameters"},
      {false, false, 2, kRemote, "REMOTE", "Remote Parameters"},
      {true, true, 2, kRoot, "ROOT", "Root Parameters"},
      {false, true, 2, kRepeater, "REPEATER", "Repeater Parameters"},
  };
  for (const auto& row : rows) {
    const int type = SelectedUnitType(row.base, row.repeaterMode, row.family);
    EXPECT_EQ(type, row.unitType) << row.base << row.repeaterMode << row.family;
    EXPECT_EQ(UnitTypeName(type), row.name);
    EXPECT_EQ(UnitTypeTitle(type), row.title);
    EXPECT_EQ(IsBaseSide(type), row.base);
  }
}

// Changed is false whenever the radio confirmed -1 or the edit is -1. Otherwise it is true only
// when the edited index differs from the confirmed one, as the 2 → 0 row shows.
TEST(UnitTypePresentation, ProtocolChangeNeedsTheProtocolCommand) {
  // 0 Transparent, 1 Modbus, 2 DNP3, -1 no button; a radio without the command confirms -1.
  const struct {
    int confirmed, edited;
    bool changed;
  } rows[] = {{-1, 1, false}, {-1, 2, false}, {0, 0, false}, {0, -1, false},
              {0, 1, true},   {1, 2, true},   {2, 0, true},  {2, 2, false}};
  for (const auto& r : rows) {
    RadioConfig c;
    // Rows with -1 skip take, so the untouched default serialProtocol plays the radio that
    // confirmed -1.
    if (r.confirmed >= 0) c.serialProtocol.take(r.confirmed);
    c.serialProtocol.edited = r.edited;
    EXPECT_EQ(Changed(c, Field::SerialProtocol), r.changed) << r.confirmed << " " << r.edited;
  }
}
