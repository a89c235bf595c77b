// SPDX-License-Identifier: Apache-2.0
// The inputs of a run, checked before any radio is touched: each error names its line and
// field.
#include <gtest/gtest.h>

#include "RunInputs.h"
#include "SettingsText.h"
#include "TestDirectory.h"

namespace {
// A refused input: what names the case in failure messages, csv holds the text handed to the
// parser (for ParseSet it is a single NAME=VALUE argument rather than a file), and named is a
// piece the error text must contain.
struct Bad {
  const char* what;
  const char* csv;
  const char* named;  // what the error must say
};
}  // namespace

// Header fields are trimmed, so " hop_duration " still names the parameter. The serial "0a 1b 2c"
// is keyed as "0A1B2C" with its blanks dropped and letters upper-cased. The blank line between
// rows is not a row. The second row's empty hop_duration gives it only one assignment.
TEST(CliValues, RowsAreKeyedBySerialNumberAndEmptyFieldsKeepTheFilesValue) {
  RunInputs in;
  // ParseValues returns an empty optional on success, so ASSERT_FALSE means the text was accepted.
  ASSERT_FALSE(ParseValues("units.csv",
                           "serial_number, hop_duration ,power\r\n"
                           "0a 1b 2c,120,0\r\n"
                           "\r\n"
                           "000001,,1\r\n",
                           in));
  // in.rows holds a value only after a successful parse; the refusal tests check that it stays
  // empty.
  ASSERT_TRUE(in.rows);
  ASSERT_EQ(in.rows->size(), 2u);
  const std::vector<Assignment>& first = in.rows->at("0A1B2C");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_STREQ(first[0].parameter->name, "hop_duration");
  EXPECT_EQ(first[0].value, 120);
  EXPECT_EQ(first[1].origin, "units.csv line 2, field power");
  const std::vector<Assignment>& second = in.rows->at("000001");
  // The empty hop_duration field yields no assignment at all, rather than a zero, so whatever the
  // settings file holds for it is kept.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].value, 1);
}

// The forms spreadsheets save: each gives the same two rows.
TEST(CliValues, TheFormsSpreadsheetsSaveAreRead) {
  const struct {
    const char* what;
    std::string csv;
  } cases[] = {
      {"plain", "serial_number,hop_duration,power\n0a1b2c,120,0\n000001,,1\n"},
      {"byte-order mark",
       "\xEF\xBB\xBFserial_number,hop_duration,power\n0a1b2c,120,0\n000001,,1\n"},
      {"quoted fields",
       "\"serial_number\",\"hop_duration\",\"power\"\n\"0a1b2c\",\"120\",0\n"
       "\"000001\",\"\",\"1\"\n"},
      {"CR LF and a trailing empty line",
       "serial_number,hop_duration,power\r\n0a1b2c,120,0\r\n000001,,1\r\n\r\n"},
      {"an empty row of separators at the end",
       "serial_number,hop_duration,power\n0a1b2c,120,0\n000001,,1\n,,\n"},
      {"semicolons",
       "\xEF\xBB\xBFserial_number;hop_duration;power\r\n0a1b2c;120;0\r\n000001;;1\r\n"},
      {"semicolons with quotes",
       "\"serial_number\";hop_duration;\"power\"\n"
       "\"0a 1b 2c\";120;0\n000001;;1\n"},
      {"semicolons after blank lines",
       "\r\n  \n\tserial_number;hop_duration;power\n0a1b2c;120;0\n000001;;1\n"},
      {"commas after a blank line",
       "\nserial_number,hop_duration,power\n0a1b2c,120,0\n000001,,1\n"},
  };
  // Every form must produce exactly the same two rows. This holds whether the separator is a comma
  // or a semicolon, whether fields are quoted, and whatever line ends, leading blank or
  // whitespace-only lines, or trailing empty rows the text has.
  for (const auto& c : cases) {
    RunInputs in;
    const std::optional<InputError> e = ParseValues("units.csv", c.csv, in);
    // gtest builds the streamed message only when the assertion fails, that is when e holds an
    // error, so e->text is read only then.
    ASSERT_FALSE(e) << c.what << ": " << e->text;
    ASSERT_TRUE(in.rows) << c.what;
    ASSERT_EQ(in.rows->size(), 2u) << c.what;
    const std::vector<Assignment>& first = in.rows->at("0A1B2C");
    ASSERT_EQ(first.size(), 2u) << c.what;
    EXPECT_EQ(first[0].value, 120) << c.what;
    EXPECT_EQ(first[1].value, 0) << c.what;
    const std::vector<Assignment>& second = in.rows->at("000001");
    ASSERT_EQ(second.size(), 1u) << c.what;
    EXPECT_STREQ(second[0].parameter->name, "power") << c.what;
  }
}

TEST(CliValues, AFaultyFileIsRefusedWithItsLineAndField) {
  const Bad cases[] = {
      {"unknown column", "serial_number,power,colour\n", "line 1, field 3: unknown parameter"},
      {"no serial column", "power\n1\n", "line 1: no serial_number column"},
      {"column twice", "serial_number,power,power\n", "line 1: column \"power\" appears twice"},
      {"not a number", "serial_number,power\n000001,1\n000002,high\n",
       "line 3, field power: \"high\" is not a number"},
      {"out of every radio's range", "serial_number,hop_duration\n000001,20\n",
       "line 2, field hop_duration: 20 is out of range (30..255)"},
      {"too few fields", "serial_number,power,banner\n000001,1\n", "line 2: 2 fields"},
      {"serial twice", "serial_number,power\n000001,1\n00 00 01,0\n",
       "line 3: serial number 000001 has a row already"},
      {"no serial", "serial_number,power\n,1\n", "line 2: no serial number"},
      {"empty", "\n\n", "no header row"},
      {"a doubled quote is one quote", "serial_number,\"po\"\"wer\"\n",
       "line 1, field 2: unknown parameter \"po\"wer\""},
      {"a quote left open", "serial_number,power\n000001,\"1\n000002,0\n",
       "line 2, field 2: a quoted field is not closed"},
      {"text after a closing quote", "serial_number,power\n\"000001\"x,1\n",
       "line 2, field 1: text after the closing quote"},
      {"a comma field in a semicolon file", "serial_number;power\n000001;1,5\n",
       "line 2, field power: \"1,5\" is not a number"},
      {"the line after a quoted line end", "serial_number,power\n\"0000\n01\",1\n000002,high\n",
       "line 4, field power"},
  };
  for (const Bad& b : cases) {
    RunInputs in;
    const std::optional<InputError> e = ParseValues("units.csv", b.csv, in);
    ASSERT_TRUE(e) << b.what;
    // Every fault in the text itself is reported with code 65; only the missing file in the
    // settings-file test gives 66.
    EXPECT_EQ(e->code, 65) << b.what;
    EXPECT_NE(e->text.find(b.named), std::string::npos) << b.what << ": " << e->text;
    EXPECT_FALSE(in.rows) << b.what;
  }
}

// The same error codes and texts apply to a single NAME=VALUE argument; network_key's range is
// 0..255, so 256 is refused.
TEST(CliValues, SetTakesAKnownNameAndANumberInRange) {
  const Bad cases[] = {
      {"no value", "power", "expected NAME=VALUE"},
      {"unknown name", "colour=1", "unknown parameter \"colour\""},
      {"not a number", "power=max", "is not a number"},
      {"out of range", "network_key=256", "256 is out of range (0..255)"},
  };
  for (const Bad& b : cases) {
    RunInputs in;
    const std::optional<InputError> e = ParseSet(b.csv, in);
    ASSERT_TRUE(e) << b.what;
    EXPECT_EQ(e->code, 65) << b.what;
    EXPECT_NE(e->text.find(b.named), std::string::npos) << b.what << ": " << e->text;
  }
  RunInputs in;
  // A valid argument appends one assignment to in.sets, holding the parsed number.
  ASSERT_FALSE(ParseSet("network_number=7", in));
  ASSERT_EQ(in.sets.size(), 1u);
  EXPECT_EQ(in.sets[0].value, 7);
}

TEST(CliSettingsFile, OnlyASettingsTextWithinItsBoundIsTaken) {
  // A text of 28 comma-ended values is taken as a settings text, while notes.cfg, a NAME=VALUE
  // line, is refused as not being one.
  writeRaw("unit.cfg", "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,-1,0,32,-1,");
  writeRaw("notes.cfg", "hop_duration=120\n");
  // One byte over kMaxSettingsFileSize is enough for refusal, whatever the content.
  writeRaw("huge.cfg", std::string(kMaxSettingsFileSize + 1, '0'));
  const struct {
    const char* path;
    std::optional<int> code;
  } cases[] = {
      {"unit.cfg", std::nullopt}, {"notes.cfg", 65}, {"huge.cfg", 65}, {"missing.cfg", 66}};
  for (const auto& c : cases) {
    RunInputs in;
    const std::optional<InputError> e = ReadSettingsFile(c.path, in);
    // The call's error code, or nullopt on success, is compared with the row: unit.cfg succeeds,
    // notes.cfg and huge.cfg give 65, and missing.cfg gives 66.
    EXPECT_EQ(e ? std::optional<int>(e->code) : std::nullopt, c.code) << c.path;
    // settingsText is filled exactly when no error code is expected.
    EXPECT_EQ(in.settingsText.has_value(), !c.code) << c.path;
  }
}
