// SPDX-License-Identifier: Apache-2.0
#pragma once
// init.ini: the program's preferences, one "key=value" line each, ended by CR LF.
// Keys are found by plain text search for the key text (with its "=" and, for the two RSSI
// thresholds, the "-" after it), so the order of the lines and any other lines do not matter.
// Everything here is free of windows; the Properties dialog and the loader use it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kIniFileName = "init.ini";
// The program writes nineteen short lines (under 300 bytes); a user may add notes by hand. A
// larger file is no preferences file, and it would be read and searched whole.
inline constexpr std::size_t kMaxIniFileSize = 1 << 20;

// Raw RSSI readings that stand for -40 dBm (ceiling) and -95 dBm (floor) on one radio model.
struct RSSICalibration {
  float ceiling;
  float floor;
  bool operator==(const RSSICalibration&) const = default;
};

// The process-wide preferences. Read and written on the user-interface thread only: work that
// runs on another thread (a port of the all-at-once scan, a radio of qlwizard-cli) is handed a
// copy when it starts, and the radio procedures read the copy they are given.
struct Preferences {
  int ErrorLevel = 0;   // above 10 every command reply is logged, above 100 every wake-up reply
  int FullShow = 0;     // 2: optional parameter controls; 3: also the RuvUru page
  int AutoDetect = 1;   // search for the radio at start-up
  int RFToolsOnly = 0;  // only the RF tools are offered
  int IORadio = 0;      // radio variants; at most one of the two is set after loading
  int SEM = 0;
  int ScanAllPorts = 0;  // the start-up scan tries every port at once
  std::string Language;  // the windows' language ("de"); empty: the system's
  int FastReplies = 0;   // a command's reply ends at the value's CR, not after 150 ms of silence
  RSSICalibration Calibration6310{125, 55};
  RSSICalibration Calibration420{105, 50};
  RSSICalibration Calibration6350{107, 60};
  bool operator==(const Preferences&) const = default;
};

extern Preferences Prefs;

enum class RadioVariant { Standard, IORadio, SEM };
RadioVariant VariantOf(const Preferences& prefs);
RadioVariant CurrentRadioVariant();  // of Prefs

// The RF tools' pass thresholds and refresh interval. While the program runs they live in the
// Properties dialog's spinners; this is their plain form for reading and writing the file.
struct Thresholds {
  int KD6High = 55;     // bi-directional strong, percent
  int KD6Medium = 40;   // bi-directional good, percent
  int KD1High = 55;     // receive strong, percent
  int KD1Medium = 40;   // receive good, percent
  int Interval = 1000;  // refresh interval, milliseconds
  int RSSIMedium = 60;  // RSSI good, dB below 0
  int RSSILow = 80;     // RSSI weak, dB below 0
  bool operator==(const Thresholds&) const = default;
};

// The value text after the first occurrence of key, up to the line end (CR, or a lone LF in a
// hand-edited file) or the end of the text; nothing when the text does not hold the key.
std::optional<std::string> GetValue(std::string_view fileText, std::string_view key);

// The file text with the value after key replaced by value; every other byte stays as it was.
// A key the text does not hold is appended as a new line, so a hand-edited file missing it still
// takes the value.
std::string SetValue(std::string_view fileText, std::string_view key, std::string_view value);

// A signed decimal number (blanks around it allowed), or fallback when the text is not one or
// does not fit an int.
int ReadDecimal(std::string_view text, int fallback);

// Not among the lines of a new file: a file that never had it keeps its bytes, and programs
// that do not know it skip it.
inline constexpr const char* kScanAllPortsKey = "ScanAllPorts=";
inline constexpr const char* kFastRepliesKey = "FastReplies=";

// The windows' language, such as "de" or "en"; like ScanAllPorts not among the lines of a new
// file, so a file that never had it keeps its bytes. Without it the system's language is used.
inline constexpr const char* kLanguageKey = "Language=";

// The language a file's text names: a language code of letters with an optional region
// ("de", "pt_BR"); empty when the key is missing or holds anything else.
std::string LanguageOf(std::string_view fileText);

// The files the station view was last started with, remembered between runs. Like Language
// not among the lines of a new file: a file that never had the keys keeps its bytes.
inline constexpr const char* kStationProfileKey = "StationProfile=";
inline constexpr const char* kStationValuesKey = "StationValues=";
inline constexpr const char* kStationReportKey = "StationReport=";

struct StationFiles {
  std::string profile, values, report;  // paths; empty when none
  bool operator==(const StationFiles&) const = default;
};
StationFiles StationFilesOf(std::string_view fileText);
// The file text with the three paths put in. A path the file cannot hold on one line of its own
// (a control character, or "=" that the key search could take for a key) is not remembered:
// the file keeps what it had for it. Keys the file lacks are added only for a path to remember.
std::string WithStationFiles(std::string_view fileText, const StationFiles& files);

// The nineteen lines of a newly created init.ini.
std::string DefaultIniText();

// Values as a newly created file sets them; RFToolsOnly is not part of it (it keeps its value).
Preferences NewFilePreferences(int rfToolsOnly);

struct ParsedPreferences {
  Preferences prefs;
  Thresholds thresholds;
};
// Every key of the file with the fallbacks for missing or non-numeric values, and the variant
// rule applied: IORadio and SEM both set counts as neither; either one forces RFToolsOnly.
ParsedPreferences ParsePreferences(std::string_view fileText);

// The file text with the seven threshold values put in, in the file's key order.
std::string WithThresholds(std::string_view fileText, const Thresholds& t);

// The file text with "Scan all ports at once" put in. A file without the key that is to stay
// off is returned unchanged.
std::string WithScanAllPorts(std::string_view fileText, bool on);
// The same for "End replies at the radio's prompt".
std::string WithFastReplies(std::string_view fileText, bool on);

// The file text with the language put in; empty stands for the system's language. A file
// without the key that is to stay so is returned unchanged.
std::string WithLanguage(std::string_view fileText, std::string_view language);
