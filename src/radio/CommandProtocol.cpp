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
  const std::function<bool()>& cancelled;
  bool stopped = false;
  bool pause(int ms) {
    if (!stopped) stopped = !Pause(ms, cancelled);
    return !stopped;
  }
};

bool writeText(const std::string& text) {
  return WriteCommData(text.data(), static_cast<int>(text.size()));
}
bool writeCR() { return writeText("\r"); }

int separatorBytes() { return CurrentRadioVariant() == RadioVariant::Standard ? 1 : 2; }

void logWakeReply(const std::string& reply) {
  if (Prefs.ErrorLevel > 100) WriteLogFile(reply, true);
}

std::string readWakeReply(double idleMs) {
  char buffer[kWakeReplyMax + 1];
  const WaitScope waiting;
  const int n = ReadCommData(kWakeReplyMax, idleMs, true, buffer);
  std::string reply(buffer, static_cast<std::size_t>(n));
  logWakeReply(reply);
  return reply;
}

bool semPreamble(WakeSteps& steps) {
  writeCR();
  writeText("ehauq ksp");
  writeCR();
  if (!steps.pause(1000)) return false;
  writeCR();
  return steps.pause(500);
}

std::string wakeForScan(WakeSteps& steps) {
  // A setting the port refuses leaves it as it was: the record follows the port.
  if (!SetCommState(CommSettings)) GetCommState(CommSettings);
  EscapeCommFunction(CLRDTR);
  if (!steps.pause(250)) return {};
  EscapeCommFunction(SETDTR);
  if (!steps.pause(550)) return {};
  switch (CurrentRadioVariant()) {
    case RadioVariant::Standard: writeText(kEscapeText); break;
    case RadioVariant::IORadio:
      writeText("krx6");
      writeCR();
      if (!steps.pause(600)) return {};
      break;
    case RadioVariant::SEM:
      if (!semPreamble(steps)) return {};
      break;
  }
  if (!steps.pause(400)) return {};
  writeText(kEscapeText);
  if (!steps.pause(400)) return {};
  writeCR();
  return readWakeReply(250);
}

std::string wakeForDialog(WakeSteps& steps) {
  SetCommState(CommSettings);
  EscapeCommFunction(SETRTS);
  StartCommThread();
  ResetReceiveBuffer();
  EscapeCommFunction(SETRTS);
  EscapeCommFunction(CLRDTR);
  if (!steps.pause(0)) return {};
  EscapeCommFunction(SETDTR);
  if (!steps.pause(200)) return {};
  switch (CurrentRadioVariant()) {
    case RadioVariant::Standard:
      writeText(kEscapeText);
      if (!steps.pause(200)) return {};
      break;
    case RadioVariant::IORadio:
      writeText("krx6");
      writeCR();
      if (!steps.pause(1000)) return {};
      break;
    case RadioVariant::SEM:
      if (!semPreamble(steps)) return {};
      break;
  }
  writeText(kEscapeText);
  writeCR();
  return readWakeReply(200);
}
}  // namespace

std::string WakeRadio(WakeProfile profile, const std::function<bool()>& cancelled) {
  const ExchangeScope line;
  if (!line.held()) return {};
  WakeSteps steps{cancelled};
  return profile == WakeProfile::Scan ? wakeForScan(steps) : wakeForDialog(steps);
}

std::string SendCommand(const std::string& command, int attempts) {
  const ExchangeScope line;
  if (!line.held()) return {};
  for (; attempts > 0; --attempts) {
    writeText(command);
    Pause(1);
    writeCR();
    Pause(1);
    char buffer[kReplyMax + 1];
    const WaitScope waiting;
    const int n = ReadCommData(kReplyMax, kReplyIdleMs, true, buffer);
    if (n == 0) continue;
    const std::string reply(buffer, static_cast<std::size_t>(n));
    if (Prefs.ErrorLevel > 10) WriteLogFile(reply, true);
    if (auto value = CutReplyValue(reply, command, separatorBytes())) return *value;
  }
  return {};
}

bool WriteRawCommand(const std::string& command) {
  const ExchangeScope line;
  return line.held() && writeText(command) && writeCR();
}

bool WriteEscapeByte() {
  const ExchangeScope line;
  return line.held() && writeText("\x1b");
}
