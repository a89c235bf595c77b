// SPDX-License-Identifier: Apache-2.0
#pragma once
// Serial ports as objects: each open port has its own worker (receive) thread, its own receive
// ring, settings and control lines, and the blocking read and write of the radio exchanges. A
// port's device is owned by its worker thread; calls from other threads run there as blocking
// calls. A port is used by one thread at a time. The Win32-style functions below act on one
// current port; the program's windows use the port their session owns instead.
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "CommSettings.h"
#include "LineEvents.h"
#include "PortMap.h"
#include "ReceiveRing.h"
#include "WaitClock.h"

// EscapeCommFunction codes and modem status bits, as on Win32.
enum CommFunction { SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6 };
inline constexpr uint32_t MS_CTS_ON = 0x10, MS_DSR_ON = 0x20, MS_RLSD_ON = 0x80;

inline constexpr int kWriteTimeoutMs = 2000;

// How the receive thread's reports reach the windows; the functions run on the user-interface
// thread, in the order the thread produced the reports. `initial` marks the first reading of
// the lines after the thread started (indicators only). A line that changed several times
// since the last report (a short pulse) is reported once per change, so a counter of rises
// counts every pulse.
struct WorkerReports;

struct CommReports {
  std::function<void(unsigned mask, ModemLines lines, bool initial)> lineEvent;
  std::function<void(uint32_t ceFlags)> lineErrors;
};

class CommPort {
 public:
  CommPort();
  // The window's port, owned by the user-interface thread: a device that fails there is put
  // away on that thread at once instead of at the next open or close.
  struct OnUiThread {};
  explicit CommPort(OnUiThread);
  ~CommPort();
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  // Held by the thread that runs an exchange on the port (one thread at a time; nested holds of
  // that thread count once): the port's device stays in place until the exchange ends. A
  // close() from another thread meanwhile cancels the exchange's waits and waits for it to
  // end; a device that failed is put away once it has ended.
  class Use {
   public:
    explicit Use(CommPort& port);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    CommPort& port_;
  };

  bool open(const QString& name);  // "COM1".."COM16"; closes what was open first
  // Opens the device `target` names as the port map would ("/dev/ttyUSB0", "sim:..."), under
  // `name` for the log and name() (a USB adapter that no port of the map stands for).
  bool open(const QString& name, const QString& target);
  // The last open() failed because the port's thread could not be started (the system is out
  // of threads or memory): the port stays closed, and the callers show "Thread Creation
  // Failed".
  bool threadFailed() const { return threadFailed_; }
  void close();
  // Takes over the other port's open device as it stands, with its thread, its line settings
  // and the input not yet read, so a radio woken there stays in configuration mode; closes what
  // was open here first. The other port is left closed. Neither port may be in use meanwhile.
  // This port's listeners hear the lines as they stand at once (a first reading).
  void takeOver(CommPort& other);
  bool valid() const;
  QString name() const;  // the open port's name, empty when none

  // The working copy of the line settings that the radio procedures fill and apply.
  CommSettingsRecord& settings() { return *settings_; }
  bool getState(CommSettingsRecord& dcb);
  bool setState(const CommSettingsRecord& dcb);
  bool escapeFunction(CommFunction function);
  bool modemStatus(uint32_t& status);

  // Starts receiving (applies the working settings with DTR enabled first).
  bool startThread();
  // CommStopEvent: the receive thread stops at once.
  void signalStop();
  bool threadRunning();

  ReceiveRing& ring() { return *ring_; }
  void resetReceiveBuffer() { ring_->reset(); }
  // Reads up to maxBytes, returning when they have arrived or idleMs after the last byte (or
  // after the call began). In text mode NUL bytes are dropped and a 0 is stored after the last
  // byte, so dest must hold maxBytes + 1; a dropped NUL does not restart the idle time, so a
  // stream of NULs cannot keep a read alive. On the user-interface thread window events are
  // processed while waiting; other threads just wait. A cancelled read returns at once with
  // what it has.
  int read(int maxBytes, double idleMs, bool textMode, char* dest);
  // Whether the bytes read so far hold a whole reply.
  using ReplyComplete = std::function<bool(std::string_view received)>;
  // A text-mode read that also ends as soon as `complete` says so after a byte, taking along
  // the bytes that are already waiting behind it; one that never completes ends as read() does.
  // It polls an empty ring every millisecond instead of every 10, so the end is seen at once.
  int readReply(int maxBytes, double idleMs, char* dest, const ReplyComplete& complete);
  // Writes the bytes; true when they have left the driver's output queue within 2000 ms. With
  // fOutxCtsFlow (fOutxDsrFlow) set the bytes wait while CTS (DSR) is off, and fail after
  // 2000 ms without going out later. On the user-interface thread window events are processed
  // while a write waits longer than a moment; on any thread a cancel ends such a wait as a
  // failure, except for a `restore`: bytes that put back what the caller changed on the radio
  // wait out their time even after a cancel.
  bool write(const char* bytes, int count, bool restore = false);

  // From cancelReads() on, the running read and every following one return at once with what
  // they have (and a write of the user-interface thread that waits fails), until clearCancel().
  // Callable from any thread.
  void cancelReads() { cancelled_ = true; }
  void clearCancel() { cancelled_ = false; }
  bool cancelled() const { return cancelled_; }
  // Set by an exchange whose reply ended at its value, before the radio's prompt came: the
  // next exchange finds that prompt first and skips it. Cleared when the port opens.
  void setPromptOwed(bool owed) { promptOwed_ = owed; }
  bool promptOwed() const { return promptOwed_; }
  // Asked on the user-interface thread between two polls of a read; nullptr removes it.
  void setCancelCheck(std::function<bool()> cancelled) { cancelCheck_ = std::move(cancelled); }

  // Listeners of the line reports, called on the user-interface thread in the order they were
  // added; a listener may add or remove listeners while it runs, and any thread may add or
  // remove them. One removed on the user-interface thread hears nothing more; one removed on
  // another thread may still hear a report already under way. The main listener (id 0) hears
  // each report first; setting an empty one removes it.
  int addListener(CommReports reports);
  void removeListener(int id);
  void setMainListener(CommReports reports);
  // This port's own messages (a read that failed, a write the system refused) go to `messages`
  // instead of the program's message boxes: a station shows them on the slot's tile. Called on
  // the port's worker thread or the writing thread; settable from any thread; empty restores
  // the boxes.
  void setMessages(std::function<void(const QString& text, const QString& caption)> messages);

  // Bytes the ring refused since start (it was full).
  uint64_t overrunBytes() const { return ring_->droppedBytes(); }
  // The system's text for this port's last failed operation.
  QString lastError() const { return lastError_; }

  // The one current port of the Win32-style functions: its ring is ReceiveBuffer and its
  // settings are CommSettings.
  friend CommPort& CurrentCommPort();

 private:
  struct Open;
  struct Listeners;
  CommPort(ReceiveRing& ring, CommSettingsRecord& settings);
  template <typename F>
  auto onWorker(F fn) -> decltype(fn());
  bool refuse(const QString& why);
  WorkerReports reportsFor(Open* open);
  void destroyOpen();
  void putAwayFailed(Open* open);
  void postPutAway(Open* open);
  bool waitForOtherUse(std::unique_lock<std::mutex>& lock);
  bool waitCancelled() const;
  int readLoop(int maxBytes, double idleMs, bool textMode, char* dest,
               const ReplyComplete& complete);

  std::unique_ptr<ReceiveRing> ownRing_;
  std::unique_ptr<CommSettingsRecord> ownSettings_;
  ReceiveRing* ring_;
  CommSettingsRecord* settings_;
  std::unique_ptr<Open> open_;
  std::shared_ptr<Listeners> listeners_;
  std::atomic<bool> cancelled_{false};
  std::function<bool()> cancelCheck_;
  QString lastError_;
  bool threadFailed_ = false;
  bool promptOwed_ = false;
  const bool current_ = false;  // one that fails is closed on the user-interface thread
  // The exchange that holds the port (Use), and a failed device left for it to end.
  std::mutex useMutex_;
  WaitCondition useEnded_;
  int uses_ = 0;
  std::thread::id user_;
  Open* failedOpen_ = nullptr;
  // Expires with the port: what it posted to the user-interface thread finds it gone.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

CommPort& CurrentCommPort();

// The Win32-style functions act on the current port.
bool OpenCommPort(const QString& name);
void CloseCommPort();
bool CommHandleValid();
QString CommPortName();
bool GetCommState(CommSettingsRecord& dcb);
bool SetCommState(const CommSettingsRecord& dcb);
bool EscapeCommFunction(CommFunction function);
bool GetCommModemStatus(uint32_t& status);
bool StartCommThread();
void SignalCommStopEvent();
bool CommThreadRunning();
bool CommThreadFailed();  // see CommPort::threadFailed
void ResetReceiveBuffer();
int ReadCommData(int maxBytes, double idleMs, bool textMode, char* dest);
bool WriteCommData(const char* bytes, int count);
void CancelCommRead();
void ClearCommReadCancel();
// While `cancelled` returns true, reads return at once as after CancelCommRead(). It runs on
// the user-interface thread between two polls (so within about 10 ms of a click that sets what
// it looks at). nullptr removes it.
void SetReadCancelCheck(std::function<bool()> cancelled);

// The system's text for the last failed port operation of this thread (empty when none).
QString LastSystemError();
// Shows the last error's text (or the fallback) through the port layer's message boxes.
void ShowSystemError(const QString& fallbackText, const QString& fallbackCaption);

// How the port layer's messages reach the user. `show` is used on the user-interface thread and
// may wait for the user; `post` is used from other threads and must not wait. The windows set
// message boxes; without them the messages go to standard error.
struct PortMessages {
  std::function<void(const QString& text, const QString& caption)> show;
  std::function<void(const QString& text, const QString& caption)> post;
};
void SetPortMessages(PortMessages messages);

// The ports that exist and what stands behind them (read from comports.ini or enumerated on
// first use, and logged then, with whatever could not be honoured). A process that opens ports
// from several threads loads the map before it starts them.
const PortMap& CurrentPortMap();
void ReloadPortMap();
bool PortExists(int number);
// What the last loading of the port map could not honour, one line per entry, for the program
// to show once in a message; empty when all was well.
QString PortMapProblems();

// The current port's listeners (see CommPort::addListener).
int AddCommListener(CommReports reports);
void RemoveCommListener(int id);
// The current port's main listener: replaces the one set before (an empty one removes it).
void SetCommReports(CommReports reports);

// Bytes the current port's ring refused since start (it was full). The log gets "Receive
// buffer full: received bytes dropped" with the count at most once a second.
uint64_t ReceiveOverrunBytes();
