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

// The wake-up's pauses end early when the caller cancels; every later step is then skipped.
struct WakeSteps {
  CommPort& port;
  const ExchangeSettings& exchange;
  const std::function<bool()>& cancelled;
  bool stopped = false;
  bool pause(int ms) {
    if (!stopped) stopped = !Pause(port, ms, cancelled);
    return !stopped;
  }
};

// A write held by the line runs window events while it waits, as a reply read does: an event
// handler that cuts in there must find the exchange busy.
bool writeText(CommPort& port, const std::string& text) {
  const WaitScope waiting(port);
  return port.write(text.data(), static_cast<int>(text.size()));
}
bool writeCR(CommPort& port) { return writeText(port, "\r"); }

int separatorBytes(RadioVariant variant) { return variant == RadioVariant::Standard ? 1 : 2; }

int readReply(CommPort& port, const std::string& command, const ExchangeSettings& exchange,
              char* buffer) {
  if (!exchange.fastReplies) return port.read(kReplyMax, kReplyIdleMs, true, buffer);
  const int separator = separatorBytes(exchange.variant);
  return port.readReply(kReplyMax, kReplyIdleMs, buffer, [&](std::string_view received) {
    return ReplyHoldsValue(received, command, separator);
  });
}

std::string readWakeReply(const WakeSteps& steps, double idleMs) {
  char buffer[kWakeReplyMax + 1];
  const WaitScope waiting(steps.port);
  const int n = steps.port.read(kWakeReplyMax, idleMs, true, buffer);
  std::string reply(buffer, static_cast<std::size_t>(n));
  if (steps.exchange.errorLevel > 100) WriteLogFile(reply, true);
  return reply;
}

bool semPreamble(WakeSteps& steps) {
  CommPort& port = steps.port;
  writeCR(port);
  writeText(port, "ehauq ksp");
  writeCR(port);
  if (!steps.pause(1000)) return false;
  writeCR(port);
  return steps.pause(500);
}

std::string wakeForScan(WakeSteps& steps) {
  CommPort& port = steps.port;
  // A setting the port refuses leaves it as it was: the record follows the port.
  if (!port.setState(port.settings())) port.getState(port.settings());
  port.escapeFunction(CLRDTR);
  if (!steps.pause(250)) return {};
  port.escapeFunction(SETDTR);
  if (!steps.pause(550)) return {};
  switch (steps.exchange.variant) {
    case RadioVariant::Standard: writeText(port, kEscapeText); break;
    case RadioVariant::IORadio:
      writeText(port, "krx6");
      writeCR(port);
      if (!steps.pause(600)) return {};
      break;
    case RadioVariant::SEM:
      if (!semPreamble(steps)) return {};
      break;
  }
  if (!steps.pause(400)) return {};
  writeText(port, kEscapeText);
  if (!steps.pause(400)) return {};
  writeCR(port);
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
  switch (steps.exchange.variant) {
    case RadioVariant::Standard:
      writeText(port, kEscapeText);
      if (!steps.pause(200)) return {};
      break;
    case RadioVariant::IORadio:
      writeText(port, "krx6");
      writeCR(port);
      if (!steps.pause(1000)) return {};
      break;
    case RadioVariant::SEM:
      if (!semPreamble(steps)) return {};
      break;
  }
  writeText(port, kEscapeText);
  writeCR(port);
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
                        const ExchangeSettings& exchange, int attempts) {
  const ExchangeScope line(port);
  if (!line.held()) return {};
  const LogPortScope about(port.name().toStdString());
  for (; attempts > 0; --attempts) {
    writeText(port, command);
    Pause(port, 1);
    writeCR(port);
    Pause(port, 1);
    char buffer[kReplyMax + 1];
    const WaitScope waiting(port);
    const int n = readReply(port, command, exchange, buffer);
    if (n == 0) continue;
    const std::string reply(buffer, static_cast<std::size_t>(n));
    if (exchange.errorLevel > 10) WriteLogFile(reply, true);
    if (auto value = CutReplyValue(reply, command, separatorBytes(exchange.variant))) return *value;
  }
  return {};
}

bool WriteRawCommand(CommPort& port, const std::string& command) {
  const ExchangeScope line(port);
  return line.held() && writeText(port, command) && writeCR(port);
}

bool WriteEscapeByte(CommPort& port) {
  const ExchangeScope line(port);
  return line.held() && writeText(port, "\x1b");
}
