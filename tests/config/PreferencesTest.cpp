// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "Preferences.h"
#include "PrefsGuard.h"

namespace {
// Nineteen keys, each on its own CRLF line, in this order. RSSI values carry their minus sign in
// the file.
const std::string kNewFile =
    "ErrorLevel=0\r\n"
    "BiDirectionalHigh=55\r\n"
    "BiDirectionalMedium=40\r\n"
    "ReceiveHigh=55\r\n"
    "ReceiveMedium=40\r\n"
    "RFToolsInterval=1000\r\n"
    "RSSIMarginal=-60\r\n"
    "RSSIPoor=-80\r\n"
    "FullShow=0\r\n"
    "AutoDetect=1\r\n"
    "-40dBm=125\r\n"
    "-95dBm=55\r\n"
    "-40dBm420=105\r\n"
    "-95dBm420=50\r\n"
    "-40dBm6350=107\r\n"
    "-95dBm6350=60\r\n"
    "RFToolsOnly=0\r\n"
    "IORadio=0\r\n"
    "SEM=0\r\n";

// Both helpers act on the first occurrence and need it present: a find result of npos makes erase
// or replace throw std::out_of_range.
std::string without(std::string text, const std::string& line) {
  text.erase(text.find(line), line.size());
  return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}
}  // namespace

TEST(DefaultIni, IsTheNineteenLinesInOrderWithCrLf) { EXPECT_EQ(DefaultIniText(), kNewFile); }

// Thresholds are ordered BiDirectionalHigh, BiDirectionalMedium, ReceiveHigh, ReceiveMedium,
// interval, marginal, poor. The RSSI thresholds are kept without sign, so -60 and -80 give 60 and
// 80.
TEST(DefaultIni, ParsesToTheValuesANewFileSets) {
  ParsedPreferences p = ParsePreferences(DefaultIniText());
  EXPECT_EQ(p.prefs, NewFilePreferences(0));
  EXPECT_EQ(p.thresholds, (Thresholds{55, 40, 55, 40, 1000, 60, 80}));
  EXPECT_EQ(p.prefs.Calibration420, (RSSICalibration{105, 50}));
  EXPECT_EQ(p.prefs.Calibration6350, (RSSICalibration{107, 60}));
}

TEST(DefaultIni, NewFilePreferencesKeepRFToolsOnly) {
  EXPECT_EQ(NewFilePreferences(1).RFToolsOnly, 1);
  EXPECT_EQ(NewFilePreferences(0).AutoDetect, 1);
}

struct GetCase {
  const char* name;
  std::string text;
  std::string key;
  std::optional<std::string> value;
};

// Keys include their '=' and are found anywhere in the text, with the first match winning. The
// value runs to the first CR, LF or end of text, with blanks kept. A missing key gives nullopt,
// while an empty value gives "".
TEST(GetValue, Cases) {
  const GetCase cases[] = {
      {"value up to CR", "A=1\r\nB=22\r\n", "B=", "22"},
      {"value at end of text without line end", "A=1\r\nB=22", "B=", "22"},
      {"lone LF of a hand-edited file ends the value", "A=1\nB=22\n", "A=", "1"},
      {"missing key", "A=1\r\n", "B=", std::nullopt},
      {"first occurrence wins", "B=1\r\nB=2\r\n", "B=", "1"},
      {"key found inside a line", "xB=7\r\n", "B=", "7"},
      {"minus sign is part of the RSSI key", "RSSIMarginal=-65\r\n", "RSSIMarginal=-", "65"},
      {"RSSI key without minus is missing", "RSSIMarginal=65\r\n", "RSSIMarginal=-", std::nullopt},
      {"-40dBm= is not found in -40dBm420=", "-40dBm420=105\r\n", "-40dBm=", std::nullopt},
      {"empty value", "A=\r\n", "A=", ""},
      {"blanks are kept", "A= 5 \r\n", "A=", " 5 "},
  };
  for (const GetCase& c : cases) EXPECT_EQ(GetValue(c.text, c.key), c.value) << c.name;
}

struct SetCase {
  const char* name;
  std::string text;
  std::string key;
  std::string value;
  std::string expected;
};

// Only the text between the key and its line end is swapped. Line ends, other lines and bytes the
// parser does not know stay as they were.
TEST(SetValue, ChangesOnlyTheValue) {
  const SetCase cases[] = {
      {"longer value", "A=1\r\nB=2\r\n", "A=", "100", "A=100\r\nB=2\r\n"},
      {"shorter value", "A=100\r\nB=2\r\n", "A=", "7", "A=7\r\nB=2\r\n"},
      {"value at end of text", "B=2\r\nA=1", "A=", "33", "B=2\r\nA=33"},
      {"only the first occurrence", "A=1\r\nA=2\r\n", "A=", "9", "A=9\r\nA=2\r\n"},
      {"LF-only file keeps its line ends", "A=1\nB=2\n", "A=", "9", "A=9\nB=2\n"},
      {"RSSI key keeps its minus", "RSSIPoor=-80\r\n", "RSSIPoor=-", "85", "RSSIPoor=-85\r\n"},
      {"other lines and odd bytes stay", "; note\r\n\x01\xff=\r\nA=1\r\r\n", "A=", "2",
       "; note\r\n\x01\xff=\r\nA=2\r\r\n"},
  };
  for (const SetCase& c : cases) EXPECT_EQ(SetValue(c.text, c.key, c.value), c.expected) << c.name;
}

// A missing key is added as a CRLF line, after a CRLF is supplied to a last line lacking one. An
// LF-ended file gets no extra line end, but the new line still ends in CRLF. The second check
// shows GetValue finds the appended value.
TEST(SetValue, AppendsAMissingKeyAsALine) {
  const SetCase cases[] = {
      {"after a final line end", "A=1\r\n", "B=", "2", "A=1\r\nB=2\r\n"},
      {"after a last line without end", "A=1", "B=", "2", "A=1\r\nB=2\r\n"},
      {"after a final LF", "A=1\n", "B=", "2", "A=1\nB=2\r\n"},
      {"into an empty file", "", "B=", "2", "B=2\r\n"},
  };
  for (const SetCase& c : cases) {
    EXPECT_EQ(SetValue(c.text, c.key, c.value), c.expected) << c.name;
    EXPECT_EQ(GetValue(SetValue(c.text, c.key, c.value), c.key), c.value) << c.name;
  }
}

// The whole text must be one base-10 int. Surrounding blanks and one sign are allowed. Inner
// blanks, two signs, hex, decimals and anything beyond the int range give the fallback, while the
// lowest int itself is read.
TEST(ReadDecimal, Cases) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"70", 70},
      {"7O", -1},
      {"", -1},
      {"-3", -3},
      {"+4", 4},
      {" 12\t", 12},
      {"1 2", -1},
      {"+-4", -1},
      {"--4", -1},
      {"++4", -1},
      {"0x10", -1},
      {"1.5", -1},
      {"2147483647", 2147483647},
      {"2147483648", -1},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDecimal(c.text, -1), c.expected) << c.text;
}

// With no keys every value falls back. The thresholds become Thresholds{}, which WithThresholds
// shows equal the new-file values, and AutoDetect becomes 1. The calibrations for 420 and 6350
// differ from the new-file values.
TEST(ParsePreferences, EmptyFileGivesEveryFallback) {
  ParsedPreferences p = ParsePreferences("");
  EXPECT_EQ(p.thresholds, Thresholds{});
  EXPECT_EQ(p.prefs.ErrorLevel, 0);
  EXPECT_EQ(p.prefs.FullShow, 0);
  EXPECT_EQ(p.prefs.AutoDetect, 1);
  EXPECT_EQ(p.prefs.RFToolsOnly, 0);
  EXPECT_EQ(p.prefs.Calibration6310, (RSSICalibration{125, 55}));
  EXPECT_EQ(p.prefs.Calibration420, (RSSICalibration{107, 50}));
  EXPECT_EQ(p.prefs.Calibration6350, (RSSICalibration{110, 60}));
}

// The keys are in reverse order, and every value differs from its default, so each key must be
// looked up by its own name.
TEST(ParsePreferences, ReadsEachKeyOfTheFile) {
  const std::string text =
      "SEM=0\r\nIORadio=0\r\nRFToolsOnly=1\r\n-95dBm6350=61\r\n-40dBm6350=108\r\n"
      "-95dBm420=51\r\n-40dBm420=106\r\n-95dBm=56\r\n-40dBm=126\r\nAutoDetect=0\r\n"
      "FullShow=3\r\nRSSIPoor=-81\r\nRSSIMarginal=-61\r\nRFToolsInterval=1500\r\n"
      "ReceiveMedium=41\r\nReceiveHigh=56\r\nBiDirectionalMedium=42\r\nBiDirectionalHigh=70\r\n"
      "ErrorLevel=11\r\n";
  ParsedPreferences p = ParsePreferences(text);
  EXPECT_EQ(p.thresholds, (Thresholds{70, 42, 56, 41, 1500, 61, 81}));
  EXPECT_EQ(p.prefs.ErrorLevel, 11);
  EXPECT_EQ(p.prefs.FullShow, 3);
  EXPECT_EQ(p.prefs.AutoDetect, 0);
  EXPECT_EQ(p.prefs.RFToolsOnly, 1);
  EXPECT_EQ(p.prefs.Calibration6310, (RSSICalibration{126, 56}));
  EXPECT_EQ(p.prefs.Calibration420, (RSSICalibration{106, 51}));
  EXPECT_EQ(p.prefs.Calibration6350, (RSSICalibration{108, 61}));
}

// A bad value falls back for that key only. A missing -40dBm6350 key gives the fallback ceiling
// 110 rather than the new-file 107. A missing -40dBm420 key gives 107 rather than 105.
TEST(ParsePreferences, BadOrMissingValueGivesThatKeysFallback) {
  EXPECT_EQ(ParsePreferences(replaced(kNewFile, "BiDirectionalHigh=55", "BiDirectionalHigh=7O"))
                .thresholds.KD6High,
            55);
  EXPECT_EQ(ParsePreferences(replaced(kNewFile, "BiDirectionalHigh=55", "BiDirectionalHigh=70"))
                .thresholds.KD6High,
            70);
  EXPECT_EQ(ParsePreferences(without(kNewFile, "-40dBm6350=107\r\n")).prefs.Calibration6350.ceiling,
            110.0f);
  EXPECT_EQ(ParsePreferences(without(kNewFile, "-40dBm420=105\r\n")).prefs.Calibration420.ceiling,
            107.0f);
  EXPECT_EQ(ParsePreferences(replaced(kNewFile, "AutoDetect=1", "AutoDetect=yes")).prefs.AutoDetect,
            1);
}

// With every CR stripped, each value still ends at its LF. The thresholds therefore read as the
// defaults, and SEM=1 is seen.
TEST(ParsePreferences, LfOnlyFileReadsLikeCrLf) {
  std::string lf;
  for (char c : replaced(kNewFile, "SEM=0", "SEM=1"))
    if (c != '\r') lf += c;
  ParsedPreferences p = ParsePreferences(lf);
  EXPECT_EQ(p.thresholds, Thresholds{});
  EXPECT_EQ(p.prefs.SEM, 1);
}

// IORadio and SEM count only at the value 1. One of them alone forces RFToolsOnly to 1. Both at
// once clear both and leave RFToolsOnly as the file has it. The variant is read from the global
// Prefs assigned in the loop.
TEST(ParsePreferences, RadioVariantRule) {
  const PrefsGuard prefs;
  const struct {
    const char* name;
    int ioRadio, sem, rfToolsOnly;
    int wantIORadio, wantSEM, wantRFToolsOnly;
    RadioVariant variant;
  } cases[] = {
      {"neither", 0, 0, 0, 0, 0, 0, RadioVariant::Standard},
      {"IORadio forces RF tools only", 1, 0, 0, 1, 0, 1, RadioVariant::IORadio},
      {"SEM forces RF tools only", 0, 1, 0, 0, 1, 1, RadioVariant::SEM},
      {"both count as neither", 1, 1, 0, 0, 0, 0, RadioVariant::Standard},
      {"both: RFToolsOnly keeps the file's value", 1, 1, 1, 0, 0, 1, RadioVariant::Standard},
      {"only the value 1 selects a variant", 2, 0, 0, 0, 0, 0, RadioVariant::Standard},
  };
  for (const auto& c : cases) {
    std::string text = replaced(kNewFile, "IORadio=0", "IORadio=" + std::to_string(c.ioRadio));
    text = replaced(text, "SEM=0", "SEM=" + std::to_string(c.sem));
    text = replaced(text, "RFToolsOnly=0", "RFToolsOnly=" + std::to_string(c.rfToolsOnly));
    Prefs = ParsePreferences(text).prefs;
    EXPECT_EQ(Prefs.IORadio, c.wantIORadio) << c.name;
    EXPECT_EQ(Prefs.SEM, c.wantSEM) << c.name;
    EXPECT_EQ(Prefs.RFToolsOnly, c.wantRFToolsOnly) << c.name;
    EXPECT_EQ(CurrentRadioVariant(), c.variant) << c.name;
  }
}

// The seven threshold keys are rewritten in place wherever they sit, and the RSSI values get their
// minus back. The comment line, the LF-only line and ErrorLevel pass through untouched.
TEST(WithThresholds, RewritesOnlyTheSevenValues) {
  const std::string text =
      "; kept\r\nSEM=0\r\nReceiveHigh=1\r\nBiDirectionalHigh=2\r\nBiDirectionalMedium=3\r\n"
      "odd line\nReceiveMedium=4\r\nRFToolsInterval=5\r\nRSSIMarginal=-6\r\nRSSIPoor=-7\r\n"
      "ErrorLevel=200\r\n";
  const std::string expected =
      "; kept\r\nSEM=0\r\nReceiveHigh=13\r\nBiDirectionalHigh=11\r\nBiDirectionalMedium=12\r\n"
      "odd line\nReceiveMedium=14\r\nRFToolsInterval=2500\r\nRSSIMarginal=-65\r\nRSSIPoor=-85\r\n"
      "ErrorLevel=200\r\n";
  EXPECT_EQ(WithThresholds(text, {11, 12, 13, 14, 2500, 65, 85}), expected);
}

// RSSIPoor 0 is written as "-0" because the key carries the minus. Writing Thresholds{} into a new
// file changes nothing, since those are its values.
TEST(WithThresholds, NewFileChangesByteForByte) {
  std::string expected = replaced(kNewFile, "BiDirectionalHigh=55", "BiDirectionalHigh=100");
  expected = replaced(expected, "RFToolsInterval=1000", "RFToolsInterval=20000");
  expected = replaced(expected, "RSSIPoor=-80", "RSSIPoor=-0");
  EXPECT_EQ(WithThresholds(kNewFile, {100, 40, 55, 40, 20000, 60, 0}), expected);
  EXPECT_EQ(WithThresholds(kNewFile, Thresholds{}), kNewFile);
}

// Keys already present are rewritten, and missing ones are appended in a fixed order after a CRLF
// closes the unfinished last line. ErrorLevel is left alone.
TEST(WithThresholds, HandEditedFileGainsTheMissingKeys) {
  const std::string text = "ErrorLevel=3\r\nReceiveHigh=50";
  EXPECT_EQ(WithThresholds(text, Thresholds{}),
            "ErrorLevel=3\r\nReceiveHigh=55\r\nBiDirectionalHigh=55\r\nBiDirectionalMedium=40\r\n"
            "ReceiveMedium=40\r\nRFToolsInterval=1000\r\nRSSIMarginal=-60\r\nRSSIPoor=-80\r\n");
}

// The switches that a new file does not have: "Scan all ports at once" and "End replies at
// the radio's prompt".
struct OptionalSwitch {
  std::string key;
  int Preferences::*field;
  std::string (*with)(std::string_view, bool);
};
// Each row pairs a key with the Preferences member it fills and the function that writes it, so
// both tests below run once per switch.
const OptionalSwitch kSwitches[] = {
    {"ScanAllPorts=", &Preferences::ScanAllPorts, WithScanAllPorts},
    {"FastReplies=", &Preferences::FastReplies, WithFastReplies},
};

// Only "1" turns a switch on. A missing key, 0, 2 and text all read as off, and the two switches
// are read independently.
TEST(OptionalSwitches, AreReadAsOnOnlyAtTheValueOne) {
  const struct {
    std::string value;
    int expected;
  } cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"yes", 0}};
  for (const OptionalSwitch& s : kSwitches) {
    EXPECT_EQ(ParsePreferences(kNewFile).prefs.*s.field, 0) << s.key << " missing";
    for (const auto& c : cases)
      EXPECT_EQ(ParsePreferences(kNewFile + s.key + c.value + "\r\n").prefs.*s.field, c.expected)
          << s.key << c.value;
  }
  const Preferences both = ParsePreferences("ScanAllPorts=1\r\nFastReplies=0\r\n").prefs;
  EXPECT_EQ(both.ScanAllPorts, 1);
  EXPECT_EQ(both.FastReplies, 0);
}

// A switch that is off is not added to a file without its key, so a new file stays unchanged. A
// switch that is on is appended, and an existing key is rewritten in place to 0 or 1.
TEST(OptionalSwitches, AreWrittenOnlyToAFileThatHasThemOrWhenOn) {
  for (const OptionalSwitch& s : kSwitches) {
    const struct {
      std::string file;
      bool on;
      std::string expected;
    } cases[] = {
        {kNewFile, false, kNewFile},
        {kNewFile, true, kNewFile + s.key + "1\r\n"},
        {s.key + "1\r\nSEM=0\r\n", false, s.key + "0\r\nSEM=0\r\n"},
        {s.key + "0\r\nSEM=0\r\n", true, s.key + "1\r\nSEM=0\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(s.with(c.file, c.on), c.expected) << c.file;
  }
}

// Blanks around the value are trimmed, unlike in GetValue. Two letters with an optional region
// after '_' or '-' pass. A single letter, a seven-letter word, path characters, a trailing
// separator and an encoding suffix give "".
TEST(Language, IsACodeOfLettersWithAnOptionalRegionOrNothing) {
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Language=de\r\n", "de"},
      {"Language=pt_BR\r\n", "pt_BR"},
      {"Language=de-AT\r\n", "de-AT"},
      {"Language= de \r\n", "de"},
      {"Language=\r\n", ""},
      {"Language=d\r\n", ""},
      {"Language=deutsch\r\n", ""},
      {"Language=../x\r\n", ""},
      {"Language=de_\r\n", ""},
      {"Language=de_DE.UTF-8\r\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOf(kNewFile + c.file), c.expected) << c.file;
    EXPECT_EQ(ParsePreferences(kNewFile + c.file).prefs.Language, c.expected) << c.file;
  }
}

// An empty choice does not add the key, but it does empty a key the file already has. Any other
// choice replaces the value in place.
TEST(Language, IsWrittenOnlyToAFileThatHasItOrWhenChosen) {
  const struct {
    std::string file;
    const char* language;
    std::string expected;
  } cases[] = {
      {kNewFile, "", kNewFile},
      {kNewFile, "de", kNewFile + "Language=de\r\n"},
      {"Language=de\r\nSEM=0\r\n", "", "Language=\r\nSEM=0\r\n"},
      {"Language=de\r\nSEM=0\r\n", "en", "Language=en\r\nSEM=0\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithLanguage(c.file, c.language), c.expected) << c.file;
}

// Chosen paths are appended in the order profile, values, report. Keys the file has are replaced
// in place, and cleared ones are emptied. A path holding a line end or '=' is dropped and leaves
// its key as it was. The second check shows that no written path changes any parsed preference.
TEST(StationFiles, AreWrittenOnlyToAFileThatHasThemOrWhenChosen) {
  const std::string had = "StationProfile=a.cfg\r\nSEM=0\r\nStationReport=r.csv\r\n";
  const struct {
    const char* name;
    std::string file;
    StationFiles files;
    std::string expected;
  } cases[] = {
      {"nothing chosen keeps a file without the keys", kNewFile, {}, kNewFile},
      {"a profile alone adds its key only",
       kNewFile,
       {"/bench/p.cfg", "", ""},
       kNewFile + "StationProfile=/bench/p.cfg\r\n"},
      {"all three are added in order",
       kNewFile,
       {"p.cfg", "u.csv", "r.csv"},
       kNewFile + "StationProfile=p.cfg\r\nStationValues=u.csv\r\nStationReport=r.csv\r\n"},
      {"keys the file has are replaced in place, emptied when cleared",
       had,
       {"b.cfg", "", ""},
       "StationProfile=b.cfg\r\nSEM=0\r\nStationReport=\r\n"},
      {"a path with a line end is not remembered", had, {"x.cfg\r\nSEM=1", "", "r.csv"}, had},
      {"a path with '=' is not remembered",
       kNewFile,
       {"/tmp/SEM=1/p.cfg", "u.csv", ""},
       kNewFile + "StationValues=u.csv\r\n"},
  };
  for (const auto& c : cases) {
    const std::string written = WithStationFiles(c.file, c.files);
    EXPECT_EQ(written, c.expected) << c.name;
    EXPECT_EQ(ParsePreferences(written).prefs, ParsePreferences(c.file).prefs) << c.name;
  }
}

// Spaces and non-ASCII letters survive the round trip, and an empty report stays empty. A file
// without the keys gives an empty StationFiles.
TEST(StationFiles, ReadBackAsWritten) {
  const StationFiles files{"/home/me/Bench Profiles/ü.cfg", "units.csv", ""};
  EXPECT_EQ(StationFilesOf(WithStationFiles(kNewFile, files)), files);
  EXPECT_EQ(StationFilesOf(kNewFile), StationFiles{});
}
