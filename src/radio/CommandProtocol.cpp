// SPDX-License-Identifier: Apache-2.0
#include "CommandProtocol.h"

#include "CommPort.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Preferences.h"
#include "ReplyCutting.h"

namespace {
constexpr int kReplyMax = 50;
constexpr double kReplyIdleMs = 150;
constexpr int kWakeReplyMax = 150;

bool cancelAsked(const CommPort& port, const std::function<bool()>& cancelled) {
  return port.cancelled() || (cancelled && cancelled());
}

// The wake-up's pauses end early when the caller or the port is cancelled; every later step
// is then skipped, and no byte is written after the cancel was seen.
struct WakeSteps {
  CommPort& port;
  const ExchangeSettings& exchange;
  const std::function<bool()>& cancelled;
  bool stopped = false;
  // Without the caller's check a pause stays one sleep (a station's idle probes); a port
  // cancelled meanwhile is seen before the next write.
  bool pause(int ms) {
    if (!stopped)
      stopped = cancelAsked(port, cancelled) ||
                !Pause(port, ms, cancelled ? stopCheck() : std::function<bool()>());
    return !stopped;
  }
  bool live() {
    if (!stopped) stopped = cancelAsked(port, cancelled);
    return !stopped;
  }
  std::function<bool()> stopCheck() const {
    return [this] { return cancelAsked(port, cancelled); };
  }
};

// A write held by the line runs window events while it waits, as a reply read does: an event
// handler that cuts in there must find the exchange busy.
bool writeText(CommPort& port, const std::string& text, bool restore = false) {
  const WaitScope waiting(port);
  return port.write(text.data(), static_cast<int>(text.size()), restore);
}
bool writeCR(CommPort& port, bool restore = false) { return writeText(port, "\r", restore); }

int separatorBytes(RadioVariant variant) { return variant == RadioVariant::Standard ? 1 : 2; }

// The reply as the silence-ended reading would give it. A fast reading also ends as soon as
// the value is in; the previous reply's prompt, when that reply was ended before it came, is
// found first and skipped, so it takes nothing from the reply limit nor moves the value.
std::string readReply(CommPort& port, const std::string& command,
                      const ExchangeSettings& exchange) {
  char buffer[kReplyMax + kPromptMax + 1];
  if (!exchange.fastReplies) {
    const int n = port.read(kReplyMax, kReplyIdleMs, true, buffer);
    return std::string(buffer, static_cast<std::size_t>(n));
  }
  const int separator = separatorBytes(exchange.variant);
  const bool owed = port.promptOwed();
  const int n = port.readReply(
      kReplyMax + (owed ? static_cast<int>(kPromptMax) : 0), kReplyIdleMs, buffer,
      [&](std::string_view received) { return ReplyHoldsValue(received, command, separator); });
  if (n == 0) return {};
  std::string_view reply(buffer, static_cast<std::size_t>(n));
  if (owed) reply = WithoutStalePrompt(reply, kReplyMax);
  // Ended at the value: the prompt is still on its way.
  port.setPromptOwed(reply.empty() || reply.back() != '>');
  return std::string(reply);
}

std::string readWakeReply(const WakeSteps& steps, double idleMs) {
  char buffer[kWakeReplyMax + 1];
  const WaitScope waiting(steps.port);
  const int n = steps.port.read(kWakeReplyMax, idleMs, true, buffer);
  steps.port.setPromptOwed(false);  // the wake-up's reply took whatever came
  std::string reply(buffer, static_cast<std::size_t>(n));
  if (steps.exchange.errorLevel > 100) WriteLogFile(reply, true);
  return reply;
}

// A wake-up's write: none once the wake-up is cancelled.
bool wakeWrite(WakeSteps& steps, const std::string& text) {
  return steps.live() && writeText(steps.port, text);
}

bool semPreamble(WakeSteps& steps) {
  wakeWrite(steps, "\r");
  wakeWrite(steps, "ehauq ksp");
  wakeWrite(steps, "\r");
  if (!steps.pause(1000)) return false;
  wakeWrite(steps, "\r");
  return steps.pause(500);
}

// What goes before the escape text that ends every wake-up: the escape text itself on a standard
// radio, the IORadio prefix, or the SEM's words, each followed by the profile's pause.
bool variantPreamble(WakeSteps& steps, int standardPauseMs, int ioRadioPauseMs) {
  switch (steps.exchange.variant) {
    case RadioVariant::Standard:
      wakeWrite(steps, kEscapeText);
      return standardPauseMs == 0 || steps.pause(standardPauseMs);
    case RadioVariant::IORadio:
      wakeWrite(steps, kIORadioPrefix);
      wakeWrite(steps, "\r");
      return steps.pause(ioRadioPauseMs);
    case RadioVariant::SEM: return semPreamble(steps);
  }
  return true;
}

std::string wakeForScan(WakeSteps& steps) {
  CommPort& port = steps.port;
  // A setting the port refuses leaves it as it was: the record follows the port.
  if (!port.setState(port.settings())) port.getState(port.settings());
  port.escapeFunction(CLRDTR);
  if (!steps.pause(250)) return {};
  port.escapeFunction(SETDTR);
  if (!steps.pause(550)) return {};
  if (!variantPreamble(steps, 0, 600)) return {};
  if (!steps.pause(400)) return {};
  wakeWrite(steps, kEscapeText);
  if (!steps.pause(400)) return {};
  if (!wakeWrite(steps, "\r")) return {};
  return readWakeReply(steps, 250);
}

std::string wakeForDialog(WakeSteps& steps) {
  CommPort& port = steps.port;
  port.setState(port.settings());
  port.escapeFunction(SETRTS);
  port.startThread();
  port.resetReceiveBuffer();
  port.escapeFunction(SETRTS);
  port.escapeFunction(CLRDTR);
  if (!steps.pause(0)) return {};
  port.escapeFunction(SETDTR);
  if (!steps.pause(200)) return {};
  if (!variantPreamble(steps, 200, 1000)) return {};
  wakeWrite(steps, kEscapeText);
  if (!wakeWrite(steps, "\r")) return {};
  return readWakeReply(steps, 200);
}
}  // namespace

std::string WakeRadio(CommPort& port, WakeProfile profile, const ExchangeSettings& exchange,
                      const std::function<bool()>& cancelled) {
  const ExchangeScope line(port);
  if (!line.held()) return {};
  const LogPortScope about(port.name().toStdString());
  WakeSteps steps{port, exchange, cancelled};
  return profile == WakeProfile::Scan ? wakeForScan(steps) : wakeForDialog(steps);
}

ExchangeSettings ExchangeSettingsOf(const Preferences& prefs) {
  return {VariantOf(prefs), prefs.FastReplies != 0, prefs.ErrorLevel};
}

ExchangeSettings PreferredExchange() { return ExchangeSettingsOf(Prefs); }

void LogReplyMode(const ExchangeSettings& exchange) {
  WriteLogFile(exchange.fastReplies ? "Replies end at the radio's prompt"
                                    : "Replies end after 150 ms of silence",
               true);
}

std::string SendCommand(CommPort& port, const std::string& command,
                        const ExchangeSettings& exchange, int attempts,
                        const std::function<bool()>& cancelled, bool* wentOut) {
  if (wentOut) *wentOut = false;
  const ExchangeScope line(port);
  if (!line.held()) return {};
  const LogPortScope about(port.name().toStdString());
  // A cancel ends the attempts: a repeated store ("m>") would go over the air as data once
  // the first copy has taken the radio out of configuration mode.
  for (; attempts > 0 && !cancelAsked(port, cancelled); --attempts) {
    writeText(port, command);
    Pause(port, 1);
    if (cancelAsked(port, cancelled)) break;
    if (writeCR(port) && wentOut) *wentOut = true;
    Pause(port, 1);
    const WaitScope waiting(port);
    const std::string reply = readReply(port, command, exchange);
    if (reply.empty()) continue;
    if (exchange.errorLevel > 10) WriteLogFile(reply, true);
    if (auto value = CutReplyValue(reply, command, separatorBytes(exchange.variant))) return *value;
  }
  return {};
}

bool WriteRawCommand(CommPort& port, const std::string& command) {
  const ExchangeScope line(port);
  return line.held() && writeText(port, command) && writeCR(port);
}

bool WriteRestoreCommand(CommPort& port, const std::string& command) {
  const ExchangeScope line(port);
  return line.held() && writeText(port, command, true) && writeCR(port, true);
}

bool WriteEscapeByte(CommPort& port) {
  const ExchangeScope line(port);
  return line.held() && writeText(port, "\x1b");
}
