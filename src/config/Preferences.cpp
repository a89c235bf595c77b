// SPDX-License-Identifier: Apache-2.0
#include "Preferences.h"

#include <array>
#include <charconv>

Preferences Prefs;

namespace {
struct KeyEntry {
  std::string_view key;
  std::string_view newFileValue;  // as written when the file is created
  int fallback;                   // when the key is missing or its value is not a number
};

// The keys in the order of a newly created file. The -40 dBm points of models 420 and 6350
// differ between a new file and the fallbacks; both are the radios' documented values.
constexpr std::array<KeyEntry, 19> kKeys{{
    {"ErrorLevel=", "0", 0},
    {"BiDirectionalHigh=", "55", 55},
    {"BiDirectionalMedium=", "40", 40},
    {"ReceiveHigh=", "55", 55},
    {"ReceiveMedium=", "40", 40},
    {"RFToolsInterval=", "1000", 1000},
    {"RSSIMarginal=-", "60", 60},
    {"RSSIPoor=-", "80", 80},
    {"FullShow=", "0", 0},
    {"AutoDetect=", "1", 1},
    {"-40dBm=", "125", 125},
    {"-95dBm=", "55", 55},
    {"-40dBm420=", "105", 107},
    {"-95dBm420=", "50", 50},
    {"-40dBm6350=", "107", 110},
    {"-95dBm6350=", "60", 60},
    {"RFToolsOnly=", "0", 0},
    {"IORadio=", "0", 0},
    {"SEM=", "0", 0},
}};

// Either byte ends a value, so a value stops at the CR of CR LF and equally at a lone LF.
constexpr std::string_view kLineEnds = "\r\n";

// Strips spaces and tabs only; an all-blank text becomes empty, which ReadDecimal then rejects as
// no number.
std::string_view trimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A missing key and a value that is no number both give the entry's fallback: "-40dBm420=abc"
// reads 107, while a new file writes 105.
int valueOf(std::string_view fileText, const KeyEntry& entry) {
  std::optional<std::string> text = GetValue(fileText, entry.key);
  return text ? ReadDecimal(*text, entry.fallback) : entry.fallback;
}

int valueOf(std::string_view fileText, std::string_view key) {
  for (const KeyEntry& entry : kKeys)
    if (entry.key == key) return valueOf(fileText, entry);
  return 0;
}

// An optional key is on at the value 1 only; a missing key is off.
int switchOf(std::string_view fileText, std::string_view key) {
  const std::optional<std::string> text = GetValue(fileText, key);
  return text && ReadDecimal(*text, 0) == 1 ? 1 : 0;
}

// A file without the key that is to stay off keeps its bytes.
std::string withSwitch(std::string_view fileText, std::string_view key, bool on) {
  if (!on && !GetValue(fileText, key)) return std::string(fileText);
  // Otherwise the value is written as "1" or "0", and SetValue appends the line when the key is
  // missing.
  return SetValue(fileText, key, on ? "1" : "0");
}

float pointOf(std::string_view fileText, std::string_view key) {
  // The file holds whole numbers only: "12.5" stops the integer read at the dot and gives the
  // fallback.
  return static_cast<float>(valueOf(fileText, key));
}
}  // namespace

RadioVariant VariantOf(const Preferences& prefs) {
  // Both flags set counts as neither, as ParsePreferences rules, so Preferences built in memory
  // with both still read Standard.
  if (prefs.IORadio && !prefs.SEM) return RadioVariant::IORadio;
  if (prefs.SEM && !prefs.IORadio) return RadioVariant::SEM;
  return RadioVariant::Standard;
}

RadioVariant CurrentRadioVariant() { return VariantOf(Prefs); }

std::optional<std::string> GetValue(std::string_view fileText, std::string_view key) {
  // Plain substring search: the first place the key text appears wins, wherever it stands in the
  // text.
  const auto at = fileText.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = fileText.substr(at + key.size());
  // A key present with nothing after it gives an empty string, not nothing, so callers can tell an
  // empty key from a missing one.
  return std::string(rest.substr(0, rest.find_first_of(kLineEnds)));
}

std::string SetValue(std::string_view fileText, std::string_view key, std::string_view value) {
  std::string result(fileText);
  const auto at = fileText.find(key);
  if (at == std::string_view::npos) {
    // An appended key starts its own line: a CR LF goes first when the last byte is neither CR nor
    // LF, and none for an empty text.
    if (!result.empty() && kLineEnds.find(result.back()) == std::string_view::npos)
      result += "\r\n";
    result.append(key).append(value) += "\r\n";
    return result;
  }
  const auto start = at + key.size();
  auto end = fileText.find_first_of(kLineEnds, start);
  if (end == std::string_view::npos) end = fileText.size();
  // Only the value bytes are replaced and the line's ending stays: "A=1\r\nB=2" with "B=" set to
  // "30" becomes "A=1\r\nB=30".
  result.replace(start, end - start, value);
  return result;
}

int ReadDecimal(std::string_view text, int fallback) {
  text = trimBlanks(text);
  // from_chars takes a minus sign but no plus; a second sign is not a number.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return fallback;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text ("12x"), an empty text and a value beyond int's range (result_out_of_range) all
  // give the fallback.
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

std::string DefaultIniText() {
  std::string text;
  for (const KeyEntry& entry : kKeys) text.append(entry.key).append(entry.newFileValue) += "\r\n";
  return text;
}

Preferences NewFilePreferences(int rfToolsOnly) {
  // The member defaults of Preferences already match DefaultIniText's values, calibrations 125/55,
  // 105/50 and 107/60 included, so only RFToolsOnly is set.
  Preferences p;
  p.RFToolsOnly = rfToolsOnly;
  return p;
}

ParsedPreferences ParsePreferences(std::string_view fileText) {
  ParsedPreferences r;
  Preferences& p = r.prefs;
  Thresholds& t = r.thresholds;
  p.ErrorLevel = valueOf(fileText, "ErrorLevel=");
  t.KD6High = valueOf(fileText, "BiDirectionalHigh=");
  t.KD6Medium = valueOf(fileText, "BiDirectionalMedium=");
  t.KD1High = valueOf(fileText, "ReceiveHigh=");
  t.KD1Medium = valueOf(fileText, "ReceiveMedium=");
  t.Interval = valueOf(fileText, "RFToolsInterval=");
  // The RSSI keys end in "-", so "RSSIPoor=-80" stores 80, the distance below 0 dB.
  t.RSSIMedium = valueOf(fileText, "RSSIMarginal=-");
  t.RSSILow = valueOf(fileText, "RSSIPoor=-");
  p.FullShow = valueOf(fileText, "FullShow=");
  p.AutoDetect = valueOf(fileText, "AutoDetect=");
  p.Calibration6310 = {pointOf(fileText, "-40dBm="), pointOf(fileText, "-95dBm=")};
  p.Calibration420 = {pointOf(fileText, "-40dBm420="), pointOf(fileText, "-95dBm420=")};
  p.Calibration6350 = {pointOf(fileText, "-40dBm6350="), pointOf(fileText, "-95dBm6350=")};
  p.RFToolsOnly = valueOf(fileText, "RFToolsOnly=");
  // A variant is on at the value 1 only, the way the radio protocol tests it.
  p.IORadio = valueOf(fileText, "IORadio=") == 1 ? 1 : 0;
  p.SEM = valueOf(fileText, "SEM=") == 1 ? 1 : 0;
  // The conflict is cleared before the force below, so IORadio=1 with SEM=1 leaves both off and
  // RFToolsOnly as the file had it.
  if (p.IORadio && p.SEM) p.IORadio = p.SEM = 0;
  if (p.IORadio || p.SEM) p.RFToolsOnly = 1;
  p.ScanAllPorts = switchOf(fileText, kScanAllPortsKey);
  p.FastReplies = switchOf(fileText, kFastRepliesKey);
  p.Language = LanguageOf(fileText);
  return r;
}

std::string WithThresholds(std::string_view fileText, const Thresholds& t) {
  std::string text(fileText);
  text = SetValue(text, "BiDirectionalHigh=", std::to_string(t.KD6High));
  text = SetValue(text, "BiDirectionalMedium=", std::to_string(t.KD6Medium));
  text = SetValue(text, "ReceiveHigh=", std::to_string(t.KD1High));
  text = SetValue(text, "ReceiveMedium=", std::to_string(t.KD1Medium));
  text = SetValue(text, "RFToolsInterval=", std::to_string(t.Interval));
  text = SetValue(text, "RSSIMarginal=-", std::to_string(t.RSSIMedium));
  text = SetValue(text, "RSSIPoor=-", std::to_string(t.RSSILow));
  return text;
}

std::string WithScanAllPorts(std::string_view fileText, bool on) {
  return withSwitch(fileText, kScanAllPortsKey, on);
}

std::string WithFastReplies(std::string_view fileText, bool on) {
  return withSwitch(fileText, kFastRepliesKey, on);
}

std::string LanguageOf(std::string_view fileText) {
  const std::optional<std::string> value = GetValue(fileText, kLanguageKey);
  if (!value) return {};
  const std::string_view text = *value;
  // Only spaces are trimmed here; a tab around the code fails the letter test and gives empty.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view code = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Two or three letters, then at most a region after "_" or "-".
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::size_t letters = 0;
  while (letters < code.size() && isLetter(code[letters])) ++letters;
  // "english" with seven letters and "e" with one give empty; "deu" passes as it stands.
  if (letters < 2 || letters > 3) return {};
  if (letters == code.size()) return std::string(code);
  if (code[letters] != '_' && code[letters] != '-') return {};
  const std::string_view region = code.substr(letters + 1);
  // "pt_BR" passes with region "BR"; "de-" leaves an empty region and gives empty; nine or more
  // region characters give empty.
  if (region.empty() || region.size() > 8) return {};
  for (char c : region)
    if (!isLetter(c) && !(c >= '0' && c <= '9')) return {};
  return std::string(code);
}

std::string WithLanguage(std::string_view fileText, std::string_view language) {
  // Only a file without the key keeps its bytes for an empty language; a file with the key has its
  // value emptied.
  if (language.empty() && !GetValue(fileText, kLanguageKey)) return std::string(fileText);
  return SetValue(fileText, kLanguageKey, language);
}

StationFiles StationFilesOf(std::string_view fileText) {
  return {GetValue(fileText, kStationProfileKey).value_or(std::string()),
          GetValue(fileText, kStationValuesKey).value_or(std::string()),
          GetValue(fileText, kStationReportKey).value_or(std::string())};
}

namespace {
bool fitsOneLine(std::string_view path) {
  // Bytes compare as unsigned, so bytes of 0x80 and above pass, while control bytes (tab, CR and
  // LF included), DEL and "=" fail.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f || c == '=') return false;
  return true;
}

std::string withPath(std::string_view fileText, const char* key, std::string_view path) {
  if (!fitsOneLine(path)) return std::string(fileText);
  // An empty path clears an existing key's value but adds no key to a file without it.
  if (path.empty() && !GetValue(fileText, key)) return std::string(fileText);
  return SetValue(fileText, key, path);
}
}  // namespace

std::string WithStationFiles(std::string_view fileText, const StationFiles& files) {
  // Each path is checked on its own: one refused path leaves the other two to be written.
  std::string text = withPath(fileText, kStationProfileKey, files.profile);
  text = withPath(text, kStationValuesKey, files.values);
  return withPath(text, kStationReportKey, files.report);
}
