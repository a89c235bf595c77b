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
// byte, so dest must hold maxBytes + 1; a dropped NUL does not restart the idle time, so a
// stream of NULs cannot keep a read alive. Window events are processed while waiting, and a
// cancelled read (see below) returns at once with what it has.
int ReadCommData(int maxBytes, double idleMs, bool textMode, char* dest);
// Writes the bytes; true when they have left the driver's output queue within 2000 ms. With
// fOutxCtsFlow (fOutxDsrFlow) set the bytes wait while CTS (DSR) is off, and fail after 2000 ms
// without going out later. On the user-interface thread window events are processed while a
// write waits longer than a moment; a cancel (see below) ends such a wait as a failure.
bool WriteCommData(const char* bytes, int count);

// Cancelling the waits of the radio exchanges, for a Cancel button: from CancelCommRead() on,
// the running ReadCommData and every following one return at once with what they have (and a
// WriteCommData of the user-interface thread that waits fails), until ClearCommReadCancel().
// Callable from any thread.
void CancelCommRead();
void ClearCommReadCancel();
// The same as a question asked while waiting: while `cancelled` returns true, reads return at
// once as above. It runs on the user-interface thread between two polls (so within about 10 ms
// of a click that sets what it looks at). nullptr removes it.
void SetReadCancelCheck(std::function<bool()> cancelled);

// The system's text for the last failed port operation of this thread (empty when none).
QString LastSystemError();
void ShowSystemError(const QString& fallbackText, const QString& fallbackCaption);

// The ports that exist and what stands behind them (read from comports.ini or enumerated on
// first use, and logged then, with whatever could not be honoured).
const PortMap& CurrentPortMap();
void ReloadPortMap();
bool PortExists(int number);
// What the last loading of the port map could not honour, one line per entry, for the program
// to show once in a message; empty when all was well.
QString PortMapProblems();

// How the receive thread's reports reach the windows; the functions run on the user-interface
// thread, in the order the thread produced the reports. `initial` marks the first reading of
// the lines after the thread started (indicators only). A line that changed several times
// since the last report (a short pulse) is reported once per change, so a counter of rises
// counts every pulse.
struct CommReports {
  std::function<void(unsigned mask, ModemLines lines, bool initial)> lineEvent;
  std::function<void(uint32_t ceFlags)> lineErrors;
};
// Any number of listeners; each report reaches all of them, in the order they were added.
// Returns the listener's id for RemoveCommListener. These three are called on the
// user-interface thread; a listener may add or remove listeners while it runs.
int AddCommListener(CommReports reports);
void RemoveCommListener(int id);
// The main window's listener: replaces the one set before (an empty one removes it). It hears
// each report before the listeners added with AddCommListener.
void SetCommReports(CommReports reports);

// Bytes the ring refused since start (it was full). The log gets "Receive buffer full:
// received bytes dropped" with the count at most once a second.
uint64_t ReceiveOverrunBytes();
