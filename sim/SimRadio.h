// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulated radio modem, free of any transport: bytes come in with the line settings they
// were sent at, bytes go out through a callback with the line settings they are sent at, and the
// modem lines are read from it. The in-process peer (SimRadioPeer) and the pseudo-terminal tool
// (radiosim) put it on a wire. It is not thread-safe; its adapters serialise the calls.
//
// It is written from what the configuration program relies on, not from the program's code.
// Where that leaves a choice, this radio does the following:
//
// Line. The UART listens at one rate, data-bit count and parity; bytes sent at any other are
// lost, and so are its own bytes when the far end listens at other settings. Stop bits do not
// matter (a receiver checks only the first stop bit), so a 7-E-2 radio is found by a scan that
// sends 7-E-1. The rate comes from the "sd" divisor (K / (divisor + 1), K = 230400 for models
// 6310 and 6311, 345600 for 420, 460800 for 6350; divisor FF means 1200 bit/s on 420 and 6350
// with serial-protocol support), the format from the "qs" code.
//
// Reset: power coming on, or DTR falling (on a pseudo-terminal: the port being opened again).
// A reset reloads the stored settings, returns to data mode and re-arms the escape text.
//
// Data mode. Bytes are payload for the air. ":krx6310" (eight consecutive bytes, no guard time)
// enters configuration mode when "zc" is 02 (unlimited) or when it has not yet been honoured
// since the last reset ("zc" 01). All variants honour it. The IORadio variant also wakes on
// "krx6" CR and the SEM variant on "ehauq ksp" CR, any number of times. Entering prints the
// banner line (when "zb" is 01) and CR LF, then the prompt ">". There is no timing rule: the
// program's pauses (250/550 ms DTR pulse, 200-1000 ms between sendings) all work.
//
// Configuration mode. Each byte is echoed as it arrives (BS or DEL erase, ESC leaves at once,
// LF and NUL are ignored, a line keeps at most 32 bytes and a longer one is answered "Error").
// CR sends the separator (CR in the standard variant, CR LF in IORadio and SEM) and runs the
// line: an empty line gives the prompt; otherwise the value, the line end (same bytes as the
// separator) and the prompt ">". Queries "xx?" answer the value as two upper-case hex digits
// ("zi?" the identification text, "zh?" "zm?" "zl?" two serial-number digits each). Writes take
// one or two hex digits in either case (three for "sd") and answer the new value: one digit
// for "wb" and "wu", two for the others ("qp1" answers "01", "wd3f" answers "3F"). A command
// the model or family lacks, an unknown command, an argument out of range and anything listed
// as unsupported answer "Error". Writes change the live settings at once, except that the
// character format ("qs", and the 9600 bit/s and 8-N-1 of "m0") takes effect when configuration
// mode is left, so the program's verified exchange still runs at the old format; "sd" changes
// the rate at once, before its reply (which the far end, still at the old rate, loses).
// "m>" stores the live settings and leaves, "z>" leaves without storing (both answer "OK" and
// no prompt); "m0" restores the factory values; "kb1" (base side only) makes CTS follow RTS
// until configuration mode is left; "kdN" and "kyN" name the test stream (kd0 and kyN answer
// "OK", the others nothing).
//
// Test streams, paced by pump() while the link is up, one status character per packet: "kd1"
// the receive-only stream, 20 packets a second, '0' for a good packet and '1' for a lost one;
// the bi-directional stream, 10 exchanges a second, '3' and '7' good, '0' and '4' not, started
// by "kd2" after "ky1" on models 420 and 6350 and by "kd6" on the others. "kd0", leaving
// configuration mode and a reset end a stream. The share of good packets is the link quality
// (or, with a drift period, a triangle from it down to 10 % and back); the good and bad packets
// are spread evenly, so every second carries the share; with "dxgood=A-B" the bi-directional
// stream is good only while "dx" lies in A..B and has no good packet otherwise. A test may also
// send any bytes as a stream through sendStream().
//
// RSSI scan. "kd4" answers, half a second later (the radio listens to its hops first), its
// hopping pattern: one 4-character entry per channel ("CC" + two blanks, CC the channel in hex),
// CR LF and the prompt (in IORadio two line ends before it). "kd5" answers LF, the channel count
// less one in two hex digits, two blanks (three in IORadio, where the line end's LF stands
// before) and "00". "kd8" answers LF (not in IORadio), the hop position of the next record in
// two hex digits, two blanks, "88>" and LF, then streams a 4-character record per hop (the
// reading and the channel, each in two hex digits), 50 hops a second, through a cycle of the
// channel count plus one hops: the last hop of a cycle reports channel 0 again. The readings
// are per channel (setRssiLevels) or, unset, a fixed profile that wobbles from cycle to cycle.
//
// After "z>" the radio passes payload to its partner, which sends every chunk it gets straight
// back followed by CR LF, as a partner terminal answering each message would; this ends when
// configuration mode is entered again or on reset, and needs the link.
//
// Modem lines: DSR while the cable is in, CTS while powered (following RTS after "kb1" unless
// the ctsstuck fault), DCD while powered and linked, and always on a base-side unit whose "ww"
// is 00. A radio plugged out (the "power" option, or setPlugged) has neither power nor cable:
// no line shows and it hears nothing; plugging it in resets it, as power coming on does.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LineEvents.h"
#include "LineSettings.h"
#include "SimRadioOptions.h"

// Whether two ends of a line understand each other's bytes.
bool RadioUnderstands(const LineSettings& a, const LineSettings& b);

class SimRadio {
 public:
  using Clock = std::chrono::steady_clock;
  using Output = std::function<void(const std::string& bytes, const LineSettings& sentAt)>;
  struct Received {
    Clock::time_point at;
    std::string bytes;
    LineSettings settings;  // what the sender used
    std::string accepted;   // what the radio took in at its own settings
  };
  // The record keeps the newest chunks only.
  static constexpr std::size_t kReceivedLimit = 10000;
  static constexpr std::size_t kLineLimit = 32;

  SimRadio(const SimRadioOptions& options, Output output);

  void receive(const std::string& bytes, const LineSettings& at);
  void controlLines(bool dtr, bool rts);
  ModemLines lines() const;
  LineSettings lineSettings() const { return uart_; }

  // Faults and the partner radio.
  void setCable(bool in) { cable_ = in; }
  void setPower(bool on);
  // Power and cable together: a radio plugged in or out of its adapter.
  void setPlugged(bool in);
  bool plugged() const { return power_ && cable_; }
  void setLinked(bool linked) { linked_ = linked; }
  void setLinkQuality(int percent) { options_.linkQuality = percent; }
  void setDrift(int seconds) { options_.driftSeconds = seconds; }
  // Raw RSSI readings by channel; unset channels read the fixed profile.
  void setRssiLevels(std::vector<int> levels) { rssiLevels_ = std::move(levels); }
  // The hopping pattern: channel by hop.
  std::vector<int> hopPattern() const;
  // From now on the command answers "Error" (a radio that refuses a write it read fine).
  void setUnsupported(const std::string& name) { options_.unsupported.insert(name); }
  void reset();
  // The test-stream source: bytes the radio sends to the port as if they came from a running
  // test ("kd1" status characters, RSSI records, payload from the partner).
  void sendStream(const std::string& bytes);
  std::string testCommand() const { return testCommand_; }
  // The quality in force at `now` (the drift applied).
  int linkQuality(Clock::time_point now = Clock::now()) const;
  // Sends the status characters of the running test stream that are due by `now`.
  void pump(Clock::time_point now);
  bool streaming() const { return stream_ != Stream::None; }

  // Inspection.
  bool configMode() const { return configMode_; }
  // The live ("stored" false) or stored value of a parameter as two hex digits, empty when the
  // radio has no such parameter.
  std::string value(const std::string& name, bool stored = false) const;
  // The live settings that differ from the stored ones ("wb=01 (stored 00)", blank-separated);
  // empty when the radio runs as it would after a power cycle.
  std::string unstoredSettings() const;
  const std::vector<Received>& received() const { return received_; }
  std::string acceptedText() const;
  std::string banner() const;

 private:
  struct Rule {
    bool exists = false;
    int min = 0, max = 0;
    int checkDigits = 2;
  };
  using Values = std::map<std::string, int>;

  Values factoryValues() const;
  Rule ruleFor(const std::string& name) const;
  bool family2() const;
  int modelNumber() const;
  uint32_t divisorBase() const;
  bool hasProtocolCommand() const;
  uint32_t rateFromDivisor(int divisor) const;
  int divisorForRate(uint32_t rate) const;
  void applyUart(const Values& values);

  enum class Stream { None, Receive, BiDirectional, PatternReply, Rssi };
  void pumpRssi(long long elapsedMs);
  int rssiReading(int channel, long long cycle) const;
  void testCommand(const std::string& line);
  void startStream(Stream stream);

  void dataByte(char c);
  void configByte(char c);
  void enterConfig();
  void leaveConfig();
  void runLine(const std::string& line);
  std::string query(const std::string& name) const;
  std::string misread(const std::string& name) const;
  void write(const std::string& name, const std::string& argument);
  void answer(const std::string& value, bool prompt = true);
  const char* lineEnd() const;
  void out(const std::string& bytes);
  void flush();

  SimRadioOptions options_;
  Output output_;
  Values live_, stored_;
  LineSettings uart_;
  bool power_ = true, cable_ = true, linked_ = true;
  bool dtr_ = false, rts_ = false;
  bool configMode_ = false;
  bool escapeUsed_ = false;
  bool ctsFollowsRts_ = false;
  bool lineOverflow_ = false;
  std::string line_, tail_, testCommand_;
  Stream stream_ = Stream::None;
  bool bidirectionalArmed_ = false;   // "ky1" given
  bool passingPayload_ = false;       // after "z>"
  std::set<std::string> misreadDue_;  // misread once more since the last store
  Clock::time_point streamStart_, created_ = Clock::now();
  long long packetsSent_ = 0, goodSent_ = 0, badSent_ = 0;
  int goodCredit_ = 0;
  std::vector<int> rssiLevels_;
  std::string pending_;
  LineSettings pendingAt_;
  std::vector<Received> received_;
};
