#include "CommandProtocol.h"

#include <QCoreApplication>
#include <QThread>

#include "CommPort.h"
#include "LogFile.h"
#include "Preferences.h"
#include "ReplyCutting.h"

namespace {
constexpr int kReplyMax = 50;
constexpr double kReplyIdleMs = 150;
constexpr int kWakeReplyMax = 150;

void pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }
void processEvents() { QCoreApplication::processEvents(); }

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
  const int n = ReadCommData(kWakeReplyMax, idleMs, true, buffer);
  std::string reply(buffer, static_cast<std::size_t>(n));
  logWakeReply(reply);
  return reply;
}

void semPreamble() {
  writeCR();
  writeText("ehauq ksp");
  writeCR();
  pause(1000);
  writeCR();
  pause(500);
}

std::string wakeForScan() {
  SetCommState(CommSettings);
  EscapeCommFunction(CLRDTR);
  pause(250);
  processEvents();
  EscapeCommFunction(SETDTR);
  pause(550);
  processEvents();
  switch (CurrentRadioVariant()) {
    case RadioVariant::Standard:
      writeText(kEscapeText);
      break;
    case RadioVariant::IORadio:
      writeText("krx6");
      writeCR();
      pause(600);
      break;
    case RadioVariant::SEM:
      semPreamble();
      break;
  }
  pause(400);
  writeText(kEscapeText);
  pause(400);
  writeCR();
  return readWakeReply(250);
}

std::string wakeForDialog() {
  SetCommState(CommSettings);
  EscapeCommFunction(SETRTS);
  StartCommThread();
  ResetReceiveBuffer();
  EscapeCommFunction(SETRTS);
  EscapeCommFunction(CLRDTR);
  processEvents();
  EscapeCommFunction(SETDTR);
  processEvents();
  pause(200);
  switch (CurrentRadioVariant()) {
    case RadioVariant::Standard:
      writeText(kEscapeText);
      pause(200);
      break;
    case RadioVariant::IORadio:
      writeText("krx6");
      writeCR();
      pause(1000);
      break;
    case RadioVariant::SEM:
      semPreamble();
      break;
  }
  writeText(kEscapeText);
  writeCR();
  return readWakeReply(200);
}
}  // namespace

std::string WakeRadio(WakeProfile profile) {
  return profile == WakeProfile::Scan ? wakeForScan() : wakeForDialog();
}

std::string SendCommand(const std::string& command, int attempts) {
  for (; attempts > 0; --attempts) {
    writeText(command);
    pause(1);
    writeCR();
    pause(1);
    char buffer[kReplyMax + 1];
    const int n = ReadCommData(kReplyMax, kReplyIdleMs, true, buffer);
    if (n == 0) continue;
    const std::string reply(buffer, static_cast<std::size_t>(n));
    if (Prefs.ErrorLevel > 10) WriteLogFile(reply, true);
    if (auto value = CutReplyValue(reply, command, separatorBytes())) return *value;
  }
  return {};
}

bool WriteRawCommand(const std::string& command) { return writeText(command) && writeCR(); }

bool WriteEscapeByte() { return writeText("\x1b"); }
