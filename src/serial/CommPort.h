#pragma once
// The process's one serial port: opening and closing it, its settings and control lines, the
// receive thread that fills ReceiveBuffer, and the blocking read and write of the radio
// exchanges. The port is owned by a worker thread (the receive thread); calls from other
// threads run there as blocking calls, so every caller sees the one port.
#include <QString>
#include <functional>

#include "CommSettings.h"
#include "LineEvents.h"
#include "PortMap.h"
#include "ReceiveRing.h"

// EscapeCommFunction codes and modem status bits, as on Win32.
enum CommFunction { SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6 };
inline constexpr uint32_t MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RLSD_ON = 0x80;

inline constexpr int kWriteTimeoutMs = 2000;

bool OpenCommPort(const QString& name);  // "COM1".."COM16"
void CloseCommPort();
bool CommHandleValid();
QString CommPortName();  // the open port's name, empty when none

bool GetCommState(CommSettingsRecord& dcb);
bool SetCommState(const CommSettingsRecord& dcb);
bool EscapeCommFunction(CommFunction function);
bool GetCommModemStatus(uint32_t& status);

// Starts receiving on the open port (applies CommSettings with DTR enabled first).
bool StartCommThread();
// CommStopEvent: the receive thread stops at once.
void SignalCommStopEvent();
bool CommThreadRunning();

void ResetReceiveBuffer();
// Reads up to maxBytes, returning when they have arrived or idleMs after the last byte (or
// after the call began). In text mode NUL bytes are dropped and a 0 is stored after the last
// byte, so dest must hold maxBytes + 1. Window events are processed while waiting.
int ReadCommData(int maxBytes, double idleMs, bool textMode, char* dest);
// Writes the bytes; true when they have left within 2000 ms.
bool WriteCommData(const char* bytes, int count);

// The system's text for the last failed port operation of this thread (empty when none).
QString LastSystemError();
void ShowSystemError(const QString& fallbackText, const QString& fallbackCaption);

// The ports that exist and what stands behind them (read from comports.ini or enumerated on
// first use, and logged then).
const PortMap& CurrentPortMap();
void ReloadPortMap();
bool PortExists(int number);

// How the receive thread's reports reach the windows; the functions run on the user-interface
// thread, in the order the thread produced the reports. `initial` marks the first reading of
// the lines after the thread started (indicators only).
struct CommReports {
  std::function<void(unsigned mask, ModemLines lines, bool initial)> lineEvent;
  std::function<void(uint32_t ceFlags)> lineErrors;
};
void SetCommReports(CommReports reports);

// Bytes the ring refused since start (it was full).
uint64_t ReceiveOverrunBytes();
