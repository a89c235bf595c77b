// SPDX-License-Identifier: Apache-2.0
#include "SimRadioOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

// Usage text for these keys, printed by radiosim after its own usage. The bracketed values match
// the SimRadioOptions defaults, and the rate default is resolved in ParseSimRadioOptions.
const char* const kSimRadioOptionHelp =
    "  model=N        model code 0..6: 0,1 6310; 2 6311; 3 420 and 4 6350 (family 2);\n"
    "                 5 420 and 6 6350 (family 1)                         [1]\n"
    "  unit=N         0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT (2, 3 on family 2) [0]\n"
    "  rate=N         bit/s: 1200 2400 4800 9600 14400 19200 28800 38400 57600 115200\n"
    "                 [9600; 38400 for the ioradio and sem variants]\n"
    "  format=F       8N1 8O1 8E1 7N2 7E2 7O2 7N1 7E1 7O1                  [8N1]\n"
    "  variant=V      standard, ioradio or sem                              [standard]\n"
    "  serial=HHHHHH  serial number, six hexadecimal digits                 [123456]\n"
    "  escape=E       once (after reset) or unlimited                       [once]\n"
    "  banner=B       1 shows the banner on entering configuration mode, 0 not [1]\n"
    "  unsupported=L  commands answered with Error, joined by '+' (qp+ww)   []\n"
    "  refuse=L       commands read as usual whose writes answer Error (ph)  []\n"
    "  misread=L      fault: after each store the first query of each of these\n"
    "                 answers a value other than the one held (pw)           []\n"
    "  stored=L       stored values, any the radio can answer, name and hex\n"
    "                 digits joined by '+' (pt0A+pr40)                     []\n"
    "  quality=N      link quality 0..100 % for the test streams            [100]\n"
    "  drift=S        the quality falls to 10 % and back every S seconds, 0 off [0]\n"
    "  dsr=B cts=B    whether the cable carries DSR and CTS                 [1 1]\n"
    "  linked=B       linked to its partner radio (DCD)                     [1]\n"
    "  power=B        0 starts the radio unplugged: no power, no lines (DSR, CTS,\n"
    "                 DCD), no answer, until it is plugged in                [1]\n"
    "  ctsstuck=B     fault: CTS stays on after kb1 whatever RTS does       [0]\n"
    "  channels=N     hop channels reported to the RSSI scan, 10..86         [50]\n"
    "  dxgood=A-B     the bi-directional stream is good only for dx A..B    [off]\n"
    "  paced=B        1 sends at the line rate and answers once the input is in,\n"
    "                 0 answers at once                                     [1]\n"
    "  delay=MS       processing time before an answer when paced, 0..1000  [1]\n";

namespace {

// Parses a decimal integer in [low, high]. `value` is written only on success, so a failed key
// leaves the earlier setting in place. The whole text must be consumed, so "12x", " 12", "+1" and
// an empty text all fail. A leading '-' is read, so "-1" passes only when low allows it.
bool ToInt(const std::string& text, int low, int high, int& value) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

// Only the exact texts "0" and "1" are accepted. "true", "yes" and "01"-style words other than
// these fail through ToInt.
bool ToBool(const std::string& text, bool& value) {
  int v = 0;
  if (!ToInt(text, 0, 1, v)) return false;
  value = v == 1;
  return true;
}

// Takes its argument by value and returns the lowered copy. The unsigned char cast keeps bytes
// above 0x7F out of tolower's undefined negative range.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The position in `names` is the format code, in the "qs" order given in the header. Dashes are
// dropped and letters raised first, so "7-e-1" becomes "7E1" and yields code 7.
bool ToFormat(std::string text, int& code) {
  static const char* const names[kFormatCount] = {"8N1", "8O1", "8E1", "7N2", "7E2",
                                                  "7O2", "7N1", "7E1", "7O1"};
  std::erase(text, '-');
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  for (int i = 0; i < kFormatCount; ++i) {
    if (text == names[i]) {
      code = i;
      return true;
    }
  }
  return false;
}

// A value must pass the 1..1000000 range and then appear in `rates`, so "14401" fails. "0" is
// refused here, which keeps 0 free to mean "choose by variant" later.
bool ToRate(const std::string& text, uint32_t& rate) {
  static const int rates[] = {1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
  int v = 0;
  if (!ToInt(text, 1, 1000000, v) ||
      std::find(std::begin(rates), std::end(rates), v) == std::end(rates))
    return false;
  rate = static_cast<uint32_t>(v);
  return true;
}

// Needs exactly six hexadecimal digits. It stores them upper-cased, so "abc123" is kept as
// "ABC123".
bool ToSerial(const std::string& text, std::string& serial) {
  if (text.size() != 6 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
    return false;
  serial = text;
  std::transform(serial.begin(), serial.end(), serial.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  return true;
}

// Adds to the set rather than replacing it, so repeating a key accumulates names, and a name given
// twice is kept once. Names are lowered, so "QP+ww" gives {"qp","ww"}. An empty item, as in
// "qp++ww", has size 0 and fails. An empty value yields no items and succeeds.
bool ToCommandList(const std::string& text, std::set<std::string>& names) {
  std::istringstream in(text);
  std::string name;
  while (std::getline(in, name, '+')) {
    name = Lower(name);
    if (name.size() != 2) return false;
    names.insert(name);
  }
  return true;
}

// "pt0A+pr40": a two-letter name and one or two hexadecimal digits each.
bool ToStoredValues(const std::string& text, std::map<std::string, int>& values) {
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, '+')) {
    // Two name characters plus one or two digits, so the value ranges over 0..0xFF.
    if (item.size() < 3 || item.size() > 4) return false;
    int value = 0;
    const std::string digits = item.substr(2);
    // Base 16 with full consumption: "pt0A" gives 10 and "pt0G" fails.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // A later entry for the same lowered name overwrites an earlier one.
    values[Lower(item.substr(0, 2))] = value;
  }
  return true;
}

// Callers pass `key` already lowered. An unrecognised key returns false, and ParseSimRadioOptions
// reports it as a bad option.
bool ApplyOption(const std::string& key, const std::string& value, SimRadioOptions& o) {
  if (key == "model") return ToInt(value, 0, 6, o.modelCode);
  if (key == "unit") return ToInt(value, 0, 3, o.unitType);
  if (key == "rate") return ToRate(value, o.rate);
  if (key == "format") return ToFormat(value, o.format);
  if (key == "serial") return ToSerial(value, o.serial);
  if (key == "banner") return ToBool(value, o.banner);
  if (key == "unsupported") return ToCommandList(value, o.unsupported);
  if (key == "refuse") return ToCommandList(value, o.refused);
  if (key == "misread") return ToCommandList(value, o.misread);
  if (key == "stored") return ToStoredValues(value, o.stored);
  if (key == "quality") return ToInt(value, 0, 100, o.linkQuality);
  if (key == "drift") return ToInt(value, 0, 3600, o.driftSeconds);
  if (key == "dsr") return ToBool(value, o.dsr);
  if (key == "cts") return ToBool(value, o.cts);
  if (key == "linked") return ToBool(value, o.linked);
  if (key == "power") return ToBool(value, o.power);
  if (key == "ctsstuck") return ToBool(value, o.ctsStuck);
  if (key == "channels") return ToInt(value, 10, 86, o.channels);
  if (key == "paced") return ToBool(value, o.paced);
  if (key == "delay") return ToInt(value, 0, 1000, o.delayMs);
  if (key == "dxgood") {
    const std::size_t dash = value.find('-');
    // The last value's lower bound is the first just parsed, so "20-10" fails and "5-5" gives a
    // one-value range. Text without a dash fails before any parse.
    return dash != std::string::npos && ToInt(value.substr(0, dash), 0, 255, o.dxGoodFirst) &&
           ToInt(value.substr(dash + 1), o.dxGoodFirst, 255, o.dxGoodLast);
  }
  if (key == "variant") {
    const std::string v = Lower(value);
    if (v == "standard")
      o.variant = SimVariant::Standard;
    else if (v == "ioradio")
      o.variant = SimVariant::IORadio;
    else if (v == "sem")
      o.variant = SimVariant::SEM;
    else
      return false;
    return true;
  }
  if (key == "escape") {
    const std::string v = Lower(value);
    if (v != "once" && v != "unlimited") return false;
    o.escapeUnlimited = v == "unlimited";
    return true;
  }
  return false;
}

}  // namespace

// All items are applied to a local copy, and `options` is assigned only at the end. A failure
// therefore leaves the caller's options untouched.
bool ParseSimRadioOptions(const std::string& text, SimRadioOptions& options, std::string& error) {
  SimRadioOptions o;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // Skips empty items such as ",," or a trailing comma.
    if (item.empty()) continue;
    const auto eq = item.find('=');
    const std::string key = Lower(item.substr(0, eq));
    // An item without '=' gets an empty value, which every numeric key rejects.
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (!ApplyOption(key, value, o)) {
      error = "bad simulated radio option \"" + item + "\"";
      return false;
    }
  }
  // This check runs after all items, so key order does not matter: "unit=2,model=3" is accepted
  // while "unit=2" alone fails.
  const bool family2 = o.modelCode == 3 || o.modelCode == 4;
  if (o.unitType > 1 && !family2) {
    error = "unit " + std::to_string(o.unitType) + " needs a family 2 model (3 or 4)";
    return false;
  }
  // Resolved after every item so a later "variant=" still counts. For example, "variant=sem" with
  // no rate gives 38400 and the defaults give 9600.
  if (o.rate == 0) o.rate = o.variant == SimVariant::Standard ? 9600 : 38400;
  options = o;
  return true;
}
