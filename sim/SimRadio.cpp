// SPDX-License-Identifier: Apache-2.0
#include "SimRadio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// The escape text is matched against the end of the last 16 data bytes, so its eight bytes count
// even when they arrive split over several chunks.
constexpr char kEscapeText[] = ":krx6310";
constexpr char kIORadioWake[] = "krx6\r";
constexpr char kSemWake[] = "ehauq ksp\r";
// Beyond the 0..0x14 range in the rule table, a write of "sp" must hit one of these values
// exactly, so "sp03" answers "Error".
constexpr int kProtocolModes[] = {0x00, 0x01, 0x02, 0x04, 0x09, 0x0A, 0x0C, 0x11, 0x12, 0x14};
// Status packets due = elapsed ms × rate / 1000: after 1250 ms the receive stream owes 25 packets,
// the bi-directional stream 12.
constexpr int kReceivePacketsPerSecond = 20;
constexpr int kExchangesPerSecond = 10;
// After a long stall the radio does not make up more than this many packets at once.
constexpr long long kMaxBurst = 200;
// Lowest link quality, in percent, that the drift triangle reaches at half its period.
constexpr int kDriftFloor = 10;
// The "kd4" pattern reply waits 500 ms after the command, and the RSSI stream sends one record per
// 20 ms hop, i.e. 50 a second.
constexpr int kPatternReplyMs = 500, kHopMs = 20;

// Upper-case hex padded with zeros to at least `digits`; a wider value is not cut, so Hex(0x100,
// 2) gives "100".
std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// True when `text` ends with `suffix`; a text shorter than the suffix never matches.
bool EndsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// One to `maxDigits` hexadecimal digits, either case.
bool ParseHex(const std::string& text, std::size_t maxDigits, int& value) {
  // Empty or over-long arguments fail before any digit is read; "3f" and "3F" both give 63, and
  // "3g" fails at the 'g'.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (unsigned char c : text) {
    if (!std::isxdigit(c)) return false;
    value = value * 16 + (std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
  }
  return true;
}

// Turns a "qs" code and a bit rate into line settings; stop bits are kept but `RadioUnderstands`
// ignores them.
LineSettings FormatSettings(int code, uint32_t rate) {
  struct Format {
    uint8_t dataBits, parity, stopBits;
  };
  static const Format formats[kFormatCount] = {
      {8, NOPARITY, ONESTOPBIT},  {8, ODDPARITY, ONESTOPBIT},   {8, EVENPARITY, ONESTOPBIT},
      {7, NOPARITY, TWOSTOPBITS}, {7, EVENPARITY, TWOSTOPBITS}, {7, ODDPARITY, TWOSTOPBITS},
      {7, NOPARITY, ONESTOPBIT},  {7, EVENPARITY, ONESTOPBIT},  {7, ODDPARITY, ONESTOPBIT}};
  // A code outside the table is clamped to its first or last entry rather than rejected, so a
  // stored out-of-range code still yields a format.
  const Format& f = formats[std::clamp(code, 0, kFormatCount - 1)];
  LineSettings s;
  s.baudRate = rate;
  s.dataBits = f.dataBits;
  s.parity = f.parity;
  s.stopBits = f.stopBits;
  return s;
}

}  // namespace

// Stop bits are left out of the comparison, so 7-E-2 and 7-E-1 understand each other; rate, data
// bits and parity must all match.
bool RadioUnderstands(const LineSettings& a, const LineSettings& b) {
  return a.baudRate == b.baudRate && a.dataBits == b.dataBits && a.parity == b.parity;
}

SimRadio::SimRadio(const SimRadioOptions& options, Output output)
    : options_(options), output_(std::move(output)), linked_(options.linked) {
  // Factory values first, then the option-derived values, then per-name overrides; later steps
  // win, and names absent from the factory map are dropped.
  stored_ = factoryValues();
  stored_["wb"] = options.unitType;
  stored_["qs"] = options.format;
  // The divisor follows the model: 9600 bit/s is 230400 / 9600 − 1 = 23 on model 6310, 460800 /
  // 9600 − 1 = 47 on 6350.
  stored_["sd"] = divisorForRate(options.rate);
  stored_["zc"] = options.escapeUnlimited ? 2 : 1;
  stored_["zb"] = options.banner ? 1 : 0;
  for (const auto& [name, value] : options.stored)
    if (stored_.contains(name)) stored_[name] = value;
  // Copies the stored values to live and sets the UART; it runs before unplugging so the settings
  // are in place when the radio is plugged in again.
  reset();
  if (!options.power) setPlugged(false);
}

// --- identity ---

bool SimRadio::family2() const { return options_.modelCode == 3 || options_.modelCode == 4; }

// Model codes 3 and 5 give 420, 4 and 6 give 6350, 2 gives 6311, and any other code falls back to
// 6310.
int SimRadio::modelNumber() const {
  switch (options_.modelCode) {
    case 2: return 6311;
    case 3:
    case 5: return 420;
    case 4:
    case 6: return 6350;
    default: return 6310;
  }
}

// The clock the "sd" divisor divides: rate = base / (divisor + 1).
uint32_t SimRadio::divisorBase() const {
  switch (modelNumber()) {
    case 420: return 345600;
    case 6350: return 460800;
    default: return 230400;
  }
}

bool SimRadio::hasProtocolCommand() const { return !options_.unsupported.contains("qp"); }

uint32_t SimRadio::rateFromDivisor(int divisor) const {
  // Divisor FF is the 1200 bit/s code only on 420 and 6350 with "qp" supported; elsewhere it
  // divides normally, so 6310 at FF runs at 230400 / 256 = 900 bit/s.
  const bool slowCode = divisor == 0xFF && modelNumber() != 6310 && modelNumber() != 6311;
  if (slowCode && hasProtocolCommand()) return 1200;
  return divisorBase() / static_cast<uint32_t>(divisor + 1);
}

int SimRadio::divisorForRate(uint32_t rate) const {
  // Inverse of rateFromDivisor, with the same FF special case so 1200 bit/s round-trips on the
  // models that have it.
  if (rate == 1200 && (modelNumber() == 420 || modelNumber() == 6350) && hasProtocolCommand())
    return 0xFF;
  // Integer division: 115200 on model 420 gives 345600 / 115200 − 1 = 2, which maps back to
  // exactly 115200.
  return static_cast<int>(divisorBase() / rate) - 1;
}

std::string SimRadio::banner() const {
  // Model 420 reports 900MHz, every other model 2.4GHz.
  return "KRX" + std::to_string(modelNumber()) + (modelNumber() == 420 ? " 900MHz" : " 2.4GHz") +
         " FHSS Radio Modem  V2.14";
}

// The factory table also fixes which names exist in live and stored values; writes to names not
// listed here are still gated by ruleFor.
SimRadio::Values SimRadio::factoryValues() const {
  const int model = modelNumber();
  return {{"wb", 0},
          {"wn", 0},
          {"wo", 0},
          {"wl", 0},
          {"wg", 0},
          {"wd", 0x30},
          {"wu", 0},
          {"wa", 0},
          {"sp", 0},
          {"ww", 0},
          {"wp", 1},
          {"dx", 0},
          {"pe", 0},
          {"ph", model == 6310 || model == 6350 ? 144 : 135},
          {"pn", family2() ? 8 : 62},
          {"pl", 32},
          {"pk", 1},
          {"pr", 4},
          {"pt", 0},
          {"pw", 8},
          {"px", 0},
          {"zb", 1},
          {"zc", 1},
          {"qp", 0},
          {"qs", 0},
          {"sd", divisorForRate(9600)}};
}

// The table is rebuilt per call because ranges and presence depend on the model and family; a name
// marked unsupported, one the family lacks, or one not in the table yields a rule whose `exists`
// is false.
SimRadio::Rule SimRadio::ruleFor(const std::string& name) const {
  if (options_.unsupported.contains(name)) return {};
  const bool small = modelNumber() == 420 || modelNumber() == 6350;
  const bool f1 = !family2(), f2 = family2();
  struct Entry {
    const char* name;
    bool exists;
    int min, max, checkDigits;
  };
  // checkDigits is how many hex digits a write answers with: one for "wb" and "wu", two for the
  // rest.
  const Entry table[] = {{"wb", true, 0, f2 ? 3 : 1, 1},
                         {"wn", true, 0, small ? 31 : 62, 2},
                         {"wo", f2, 0, small ? 31 : 62, 2},
                         {"wl", true, 0, 255, 2},
                         {"wg", true, 0, 1, 2},
                         {"wd", f1, 0, 255, 2},
                         {"wu", f1, 0, 1, 1},
                         {"wa", f2, 0, 3, 2},
                         {"sp", f1, 0, 0x14, 2},
                         {"ww", true, 0, 1, 2},
                         {"wp", true, 0, small ? 2 : 1, 2},
                         {"dx", modelNumber() == 6310, 0, 255, 2},
                         {"pe", true, 0, 7, 2},
                         {"ph", true, 30, 255, 2},
                         {"pn", true, 0, 62, 2},
                         {"pl", true, 0, 208, 2},
                         {"pk", true, 0, 212, 2},
                         {"pr", true, 0, 255, 2},
                         {"pt", true, 0, 9, 2},
                         {"pw", true, 0, 52, 2},
                         {"px", f1, 0, 1, 2},
                         {"zb", true, 0, 1, 2},
                         {"zc", true, 1, 2, 2},
                         {"qp", true, 0, 2, 2},
                         {"qs", true, 0, kFormatCount - 1, 2},
                         {"sd", true, 0, 0x3FF, 2}};
  for (const Entry& e : table)
    if (name == e.name) return e.exists ? Rule{true, e.min, e.max, e.checkDigits} : Rule{};
  return {};
}

// A value present in the map is still hidden when the rule says the model lacks it, so e.g. "dx"
// reads empty on anything but 6310.
std::string SimRadio::value(const std::string& name, bool stored) const {
  const Values& values = stored ? stored_ : live_;
  auto it = values.find(name);
  if (it == values.end() || !ruleFor(name).exists) return {};
  return Hex(it->second, 2);
}

// Walks the live map in name order, skipping parameters the model lacks, and lists each that
// differs from its stored value.
std::string SimRadio::unstoredSettings() const {
  std::string text;
  for (const auto& [name, live] : live_) {
    const auto stored = stored_.find(name);
    if (stored == stored_.end() || stored->second == live || !ruleFor(name).exists) continue;
    text += (text.empty() ? "" : " ") + name + "=" + Hex(live, 2) + " (stored " +
            Hex(stored->second, 2) + ")";
  }
  return text;
}

// Concatenates only the records still kept, so after kReceivedLimit chunks the oldest accepted
// bytes are gone.
std::string SimRadio::acceptedText() const {
  std::string text;
  for (const auto& r : received_) text += r.accepted;
  return text;
}

// --- line and modem lines ---

void SimRadio::applyUart(const Values& values) {
  // Called on reset and on leaving configuration mode, which is why "qs" and "m0" take effect only
  // then.
  uart_ = FormatSettings(values.at("qs"), rateFromDivisor(values.at("sd")));
}

ModemLines SimRadio::lines() const {
  ModemLines l;
  // With the cable out, a default-constructed ModemLines is returned and no option is consulted.
  if (!cable_) return l;
  l.dsr = options_.dsr;
  // The ctsstuck fault keeps CTS up while it follows RTS, even with RTS low.
  l.cts = power_ && options_.cts && (!ctsFollowsRts_ || rts_ || options_.ctsStuck);
  const bool baseSide = live_.at("wb") == 1 || live_.at("wb") == 3;
  // DCD is forced only on base-side units ("wb" 1 or 3) that have "ww" and hold it at 0.
  const bool dcdAlways = baseSide && ruleFor("ww").exists && live_.at("ww") == 0;
  l.dcd = power_ && (linked_ || dcdAlways);
  return l;
}

void SimRadio::controlLines(bool dtr, bool rts) {
  // Only a falling edge resets, and only when powered; since dtr_ starts false, the first call
  // never resets.
  const bool dtrFell = dtr_ && !dtr;
  dtr_ = dtr;
  rts_ = rts;
  if (dtrFell && power_) reset();
}

void SimRadio::setPower(bool on) {
  // Reset happens only on the off-to-on transition; setting power on while already on leaves the
  // session intact.
  if (on && !power_) {
    power_ = true;
    reset();
  }
  power_ = on;
}

void SimRadio::setPlugged(bool in) {
  // Power follows the cable, so plugging in resets through setPower.
  cable_ = in;
  setPower(in);
}

// Stored settings, the received record, the misread set and RSSI levels survive a reset; the
// session, escape state and stream do not.
void SimRadio::reset() {
  live_ = stored_;
  applyUart(live_);
  configMode_ = false;
  escapeUsed_ = false;
  ctsFollowsRts_ = false;
  lineOverflow_ = false;
  line_.clear();
  tail_.clear();
  testCommand_.clear();
  stream_ = Stream::None;
  bidirectionalArmed_ = false;
  passingPayload_ = false;
}

// --- bytes in ---

void SimRadio::receive(const std::string& bytes, const LineSettings& at) {
  // The record keeps every byte sent; `accepted` collects only the ones the radio took in.
  Received record{Clock::now(), bytes, at, {}};
  std::string payload;
  for (char c : bytes) {
    // Checked per byte: "sd" may change the rate in the middle of a chunk.
    if (!power_ || !cable_ || !RadioUnderstands(uart_, at)) continue;
    record.accepted += c;
    if (configMode_) {
      configByte(c);
    } else {
      // Payload is captured before dataByte, whose escape or wake text clears passingPayload_, so
      // a chunk that ends data mode is not echoed; bytes after the escape in the same chunk go to
      // configByte.
      if (passingPayload_) payload += c;
      dataByte(c);
    }
  }
  // The partner answers what went over the air (not the escape text that ended data mode).
  if (passingPayload_ && linked_ && !payload.empty()) out(payload + "\r\n");
  // Drops the oldest record once the limit is reached, so the vector never exceeds kReceivedLimit.
  if (received_.size() == kReceivedLimit) received_.erase(received_.begin());
  received_.push_back(std::move(record));
  // Everything the radio answered to this chunk leaves in one output call per line-settings run.
  flush();
}

void SimRadio::dataByte(char c) {
  tail_ += c;
  // Sixteen bytes cover the longest wake text (ten bytes) with room to spare.
  if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
  // With "zc" 1 the escape text works once per reset; the IORadio and SEM wake texts below have no
  // such limit.
  const bool escape = EndsWith(tail_, kEscapeText) && (live_.at("zc") == 2 || !escapeUsed_);
  if (escape) escapeUsed_ = true;
  if (escape || (options_.variant == SimVariant::IORadio && EndsWith(tail_, kIORadioWake)) ||
      (options_.variant == SimVariant::SEM && EndsWith(tail_, kSemWake)))
    enterConfig();
}

void SimRadio::enterConfig() {
  // Entering also stops payload passing, so the partner's echo ends here.
  configMode_ = true;
  passingPayload_ = false;
  line_.clear();
  tail_.clear();
  lineOverflow_ = false;
  if (live_.at("zb") == 1) out(banner() + "\r\n");
  out(">");
}

void SimRadio::leaveConfig() {
  configMode_ = false;
  ctsFollowsRts_ = false;
  stream_ = Stream::None;
  bidirectionalArmed_ = false;
  tail_.clear();
  // The UART picks up format and rate changes made during the session; passingPayload_ is left for
  // runLine to set after this.
  applyUart(live_);
}

void SimRadio::configByte(char c) {
  switch (c) {
    case '\x1b': leaveConfig(); return;
    case '\r': {
      out(lineEnd());
      // A line that overflowed runs as the single byte 0x01, which matches no command and so
      // answers "Error".
      const std::string line = lineOverflow_ ? std::string("\x01") : line_;
      line_.clear();
      lineOverflow_ = false;
      // The separator is echoed before the command runs, so the answer follows on its own line.
      runLine(line);
      return;
    }
    case '\n':
    case '\0': return;
    case '\b':
    case '\x7f':
      // Backspace on an empty line echoes nothing; it does not clear an overflow already noted.
      if (!line_.empty()) {
        line_.pop_back();
        out("\b \b");
      }
      return;
    default:
      // Every byte is echoed, even past the limit where it is no longer kept.
      out(std::string(1, c));
      if (line_.size() < kLineLimit)
        line_ += c;
      else
        lineOverflow_ = true;
  }
}

// --- commands ---

const char* SimRadio::lineEnd() const {
  // The standard variant ends lines with CR alone, IORadio and SEM with CR LF.
  return options_.variant == SimVariant::Standard ? "\r" : "\r\n";
}

void SimRadio::answer(const std::string& value, bool prompt) {
  // Value, line end, then the prompt unless asked not to; "m>" and "z>" pass false.
  out(value + lineEnd() + (prompt ? ">" : ""));
}

void SimRadio::runLine(const std::string& line) {
  if (line.empty()) {
    out(">");
  } else if (line == "m>" || line == "z>") {
    if (line == "m>") {
      stored_ = live_;
      // Storing arms the misread fault anew: each listed name answers one wrong value on its next
      // query.
      misreadDue_ = options_.misread;
    }
    answer("OK", false);
    leaveConfig();
    // Set after leaveConfig, so only "z>" starts passing payload to the partner.
    passingPayload_ = line == "z>";
  } else if (line == "m0") {
    // Live values change at once, but the UART keeps its settings until configuration mode is
    // left.
    live_ = factoryValues();
    answer("OK");
  } else if (line == "kb1" || line == "kb0") {
    const bool baseSide = live_.at("wb") == 1 || live_.at("wb") == 3;
    if (!baseSide || options_.unsupported.contains("kb")) return answer("Error");
    ctsFollowsRts_ = line == "kb1";
    answer("OK");
  } else if (line.size() == 3 && (line.starts_with("kd") || line.starts_with("ky")) &&
             std::isdigit(static_cast<unsigned char>(line[2]))) {
    testCommand(line);
  } else if (line.size() == 3 && line[2] == '?') {
    // erase returns 1 only when the name was still due, so the misread happens once per store.
    answer(misreadDue_.erase(line.substr(0, 2)) ? misread(line.substr(0, 2))
                                                : query(line.substr(0, 2)));
  } else if (line.size() >= 3) {
    // Any other line of three or more bytes is a write: the first two bytes name the parameter,
    // the rest is the hex argument.
    write(line.substr(0, 2), line.substr(2));
  } else {
    answer("Error");
  }
}

// A value the radio can hold other than the one it does: one up, or one down at the top.
std::string SimRadio::misread(const std::string& name) const {
  const Rule rule = ruleFor(name);
  auto it = live_.find(name);
  if (!rule.exists || it == live_.end()) return query(name);
  // Live 05 with max 1F reads "06"; at the max 1F it reads "1E", so the answer is always in range
  // and always wrong.
  return Hex(it->second < rule.max ? it->second + 1 : it->second - 1, 2);
}

std::string SimRadio::query(const std::string& name) const {
  if (options_.unsupported.contains(name)) return "Error";
  // The model code, not the model number, in two hex digits.
  if (name == "zn") return Hex(options_.modelCode, 2);
  if (name == "zi") return banner();
  if (name == "zh") return options_.serial.substr(0, 2);
  if (name == "zm") return options_.serial.substr(2, 2);
  if (name == "zl") return options_.serial.substr(4, 2);
  // Falls to the parameter table; a name without a value or rule answers "Error".
  const std::string v = value(name);
  return v.empty() ? "Error" : v;
}

void SimRadio::write(const std::string& name, const std::string& argument) {
  const Rule rule = ruleFor(name);
  int v = 0;
  const bool valid =
      rule.exists && ParseHex(argument, name == "sd" ? 3 : 2, v) && v >= rule.min &&
      v <= rule.max &&
      (name != "sp" || std::ranges::find(kProtocolModes, v) != std::end(kProtocolModes)) &&
      (name != "sd" || rateFromDivisor(v) >= 300);
  // A name listed as refused answers "Error" even for a valid argument.
  if (!valid || options_.refused.contains(name)) return answer("Error");
  live_[name] = v;
  // out() then sees the new rate and flushes earlier bytes at the old one, so the reply goes out
  // at the new rate.
  if (name == "sd") uart_.baudRate = rateFromDivisor(v);  // at once, before the reply
  answer(Hex(v, rule.checkDigits));
}

// --- test streams ---

void SimRadio::testCommand(const std::string& line) {
  testCommand_ = line;
  const bool kyModel = modelNumber() == 420 || modelNumber() == 6350;
  if (line == "kd0") stream_ = Stream::None;
  // Any "ky" digit other than 1 disarms the bi-directional start.
  if (line.starts_with("ky")) bidirectionalArmed_ = line == "ky1";
  if (line == "kd0" || line.starts_with("ky")) return answer("OK");
  const bool ioRadio = options_.variant == SimVariant::IORadio;
  if (line == "kd4") return startStream(Stream::PatternReply);
  if (line == "kd5")
    return answer(std::string(ioRadio ? "" : "\n") + Hex(options_.channels - 1, 2) +
                  (ioRadio ? "   00" : "  00"));
  // The header reports hop position 00 because startStream has just reset the count.
  if (line == "kd8") {
    startStream(Stream::Rssi);
    out(std::string(ioRadio ? "" : "\n") + Hex(0, 2) + "  88>\n");
    return;
  }
  // A command that starts nothing, e.g. "kd3" or "kd2" without "ky1" on 420, leaves the current
  // stream running and gets no answer.
  if (line == "kd1")
    startStream(Stream::Receive);
  else if (line == (kyModel ? "kd2" : "kd6") && (!kyModel || bidirectionalArmed_))
    startStream(Stream::BiDirectional);
}

void SimRadio::startStream(Stream stream) {
  stream_ = stream;
  streamStart_ = Clock::now();
  // The counters restart, so the first pump after start owes packets from this moment only.
  packetsSent_ = goodSent_ = badSent_ = 0;
  goodCredit_ = 0;
}

int SimRadio::linkQuality(Clock::time_point now) const {
  const int quality = options_.linkQuality;
  if (options_.driftSeconds <= 0) return quality;
  const double period = options_.driftSeconds;
  const double phase = std::fmod(std::chrono::duration<double>(now - created_).count(), period);
  // With quality 90 and a 60 s period: at 15 s share 0.5 gives 10 + 80 × 0.5 = 50; at 30 s share 0
  // gives 10.
  const double share = std::fabs(1 - 2 * phase / period);  // 1, down to 0 at half, back to 1
  return static_cast<int>(std::lround(kDriftFloor + (quality - kDriftFloor) * share));
}

std::vector<int> SimRadio::hopPattern() const {
  const int n = options_.channels;
  int step = 7;
  while (std::gcd(step, n) != 1) step += 2;
  std::vector<int> pattern;
  for (int i = 0; i < n; ++i) pattern.push_back(i * step % n);
  return pattern;
}

int SimRadio::rssiReading(int channel, long long cycle) const {
  if (static_cast<std::size_t>(channel) < rssiLevels_.size()) return rssiLevels_[channel];
  // Channel 1, cycle 0: base 62 + 29 = 91, wobble (0 + 3) mod 13 − 6 = −3, reading 88; readings
  // stay within 56..127.
  const int base = 62 + channel * 29 % 60;
  return base + static_cast<int>((cycle * 7 + channel * 3) % 13) - 6;
}

void SimRadio::pumpRssi(long long elapsedMs) {
  if (stream_ == Stream::PatternReply) {
    if (elapsedMs < kPatternReplyMs) return;
    std::string reply = options_.variant == SimVariant::IORadio ? "\r\n\r\n" : "";
    for (int channel : hopPattern()) reply += Hex(channel, 2) + "  ";
    out(reply + "\r\n>");
    stream_ = Stream::None;
    return flush();
  }
  const long long due = elapsedMs / kHopMs;
  if (due <= packetsSent_) return;
  // After a long stall at most kMaxBurst records are sent; the rest are skipped, not queued.
  packetsSent_ = std::max(packetsSent_, due - kMaxBurst);
  const std::vector<int> pattern = hopPattern();
  // Each cycle has one more position than channels; the extra last position reports channel 0.
  const long long positions = static_cast<long long>(pattern.size()) + 1;
  std::string records;
  for (; packetsSent_ < due; ++packetsSent_) {
    const long long hop = packetsSent_ % positions;
    const int channel = hop < static_cast<long long>(pattern.size()) ? pattern[hop] : 0;
    // Clamped so levels set from outside still fit two hex digits.
    const int reading = std::clamp(rssiReading(channel, packetsSent_ / positions), 0, 255);
    records += Hex(reading, 2) + Hex(channel, 2);
  }
  out(records);
  flush();
}

void SimRadio::pump(Clock::time_point now) {
  if (stream_ == Stream::None) return;
  if (stream_ == Stream::PatternReply || stream_ == Stream::Rssi) {
    // Unlike the status streams, RSSI streams need no link, only power and cable.
    if (!power_ || !cable_) return;
    return pumpRssi(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - streamStart_).count());
  }
  const bool receive = stream_ == Stream::Receive;
  const long long perSecond = receive ? kReceivePacketsPerSecond : kExchangesPerSecond;
  const long long elapsedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - streamStart_).count();
  const long long due = elapsedMs * perSecond / 1000;
  if (due <= packetsSent_) return;
  // Without the link (or power) no packet arrives, so none is reported.
  if (!power_ || !cable_ || !linked_) {
    // Skipping the owed packets keeps a backlog from bursting out when the link comes back.
    packetsSent_ = due;
    return;
  }
  packetsSent_ = std::max(packetsSent_, due - kMaxBurst);
  int quality = linkQuality(now);
  if (!receive && options_.dxGoodFirst >= 0) {
    const auto dx = live_.find("dx");
    const bool good = dx != live_.end() && dx->second >= options_.dxGoodFirst &&
                      dx->second <= options_.dxGoodLast;
    // A negative dxGoodFirst turns the "dx" window off.
    if (!good) quality = 0;
  }
  std::string report;
  for (; packetsSent_ < due; ++packetsSent_) {
    // A credit counter spreads good packets evenly: at quality 30 the credit runs 30, 60, 90, 120,
    // so every fourth packet is good and 20 carries over.
    goodCredit_ += quality;
    const bool good = goodCredit_ >= 100;
    if (good) goodCredit_ -= 100;
    // The bi-directional stream alternates its two good and its two other characters.
    const bool second = (good ? goodSent_++ : badSent_++) % 2 == 1;
    if (receive)
      report += good ? '0' : '1';
    else
      report += good ? (second ? '7' : '3') : (second ? '4' : '0');
  }
  out(report);
  flush();
}

// --- bytes out ---

void SimRadio::sendStream(const std::string& bytes) {
  if (!power_ || !cable_) return;
  out(bytes);
  flush();
}

void SimRadio::out(const std::string& bytes) {
  // A run of pending bytes keeps one line setting; when the UART changed since, the earlier run
  // leaves first at its own settings.
  if (!pending_.empty() && !(pendingAt_ == uart_)) flush();
  pendingAt_ = uart_;
  pending_ += bytes;
}

void SimRadio::flush() {
  if (pending_.empty()) return;
  std::string bytes;
  // The swap empties pending_ before the callback runs, so bytes added during the callback start a
  // new run.
  bytes.swap(pending_);
  if (output_) output_(bytes, pendingAt_);
}
