// SPDX-License-Identifier: Apache-2.0
#include "CommPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <utility>

#include "LineSettings.h"
#include "LogFile.h"
#include "PortDevice.h"
#include "PortWorker.h"
#include "RealPortDevice.h"
#include "ThreadHandOff.h"
#include "WaitClock.h"

namespace {
const char* const kInvalidHandle = "The handle is invalid.";
const char* const kBadParameter = "The parameter is incorrect.";
const char* const kMissing = "The system cannot find the file specified.";
const char* const kThreadFailed = "Not enough resources are available to start a thread.";
// A write first waits this long without processing window events: the usual write is done
// by then, and a caller that does not expect events to run in between sees none.
constexpr auto kQuietWriteWait = std::chrono::milliseconds(10);

thread_local QString threadLastError;
std::mutex portMapMutex;
PortMap portMap;
QString portMapProblems;
bool portMapLoaded = false;
std::mutex backendMutex;
PortBackend simulatedBackend;
std::mutex messagesMutex;
PortMessages portMessages;

// Runs on the user-interface thread, after whatever was posted before it.
void postToUi(std::function<void()> fn) {
  if (QCoreApplication::instance()) ThreadHandOff::toApplication()->post(std::move(fn));
}

bool onUiThread() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Only the user-interface thread runs window events while it waits; other threads just wait.
void runUiEvents() {
  if (onUiThread()) QCoreApplication::processEvents();
}

void tellUser(const QString& text, const QString& caption, bool mayWait) {
  std::unique_lock lock(messagesMutex);
  auto sink = mayWait ? portMessages.show : portMessages.post;
  lock.unlock();
  if (sink)
    sink(text, caption);
  else
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

// What the platform cannot do, refused as the system refuses it.
bool supportedByPlatform(const CommSettingsRecord& dcb) {
  return dcb.ByteSize >= 5 && dcb.ByteSize <= 8 && dcb.Parity <= EVENPARITY &&
         dcb.StopBits != ONE5STOPBITS && dcb.StopBits <= TWOSTOPBITS && dcb.BaudRate > 0;
}

std::string portTarget(int number) {
  const std::lock_guard lock(portMapMutex);
  const PortMap& map = CurrentPortMap();
  auto it = map.find(number);
  return it == map.end() ? std::string() : it->second;
}

std::vector<std::string> systemSerialPorts() {
  std::vector<std::string> paths;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    paths.push_back(info.systemLocation().toStdString());
  return paths;
}

// An empty ring is polled every 10 ms; a read that ends on a whole reply polls every
// millisecond, so the reply's end is seen as soon as it arrives.
constexpr double kPollMs = 10;
constexpr double kReplyPollMs = 1;

// One poll of an empty ring, or less when the idle period ends sooner. Every command exchange
// ends with this idle period, so sleeping past its end would lengthen each of them.
void sleepWithin(WaitClock::time_point idleStart, double idleMs, double pollMs) {
  const double left = std::min(pollMs, idleMs - MillisecondsSince(idleStart));
  if (left > 0) WaitClock::sleepFor(std::chrono::microseconds(static_cast<int64_t>(left * 1000)));
}

QString wrapAt80(const QString& text) {
  QString out;
  int lineLength = 0;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    if (lineLength > 0 && lineLength + 1 + word.size() > 80) {
      out += "\r\n";
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += static_cast<int>(word.size());
  }
  return out;
}
}  // namespace

struct CommPort::Open {
  QThread thread;
  PortWorker* worker = nullptr;
  QString name;
  std::atomic<bool> valid{false};
};

// Reports are delivered on the user-interface thread, possibly after the port is gone, so the
// listeners live apart from it.
// A station's slot threads add and remove listeners while the user-interface thread delivers
// reports, so the map is changed and copied under a lock.
struct CommPort::Listeners {
  std::mutex mutex;
  std::map<int, CommReports> byId;  // id 0 is the main listener
  int nextId = 1;
  std::function<void(const QString&, const QString&)> messages;  // empty: the message boxes
  void message(const QString& text, const QString& caption, bool mayWait) {
    std::unique_lock lock(mutex);
    auto own = messages;
    lock.unlock();
    if (own)
      own(text, caption);
    else
      tellUser(text, caption, mayWait);
  }
  // Listeners may add or remove listeners while they run, so each report goes to a copy; one
  // removed meanwhile (its owner may be gone) is skipped.
  template <typename Call>
  void tell(Call call) {
    std::map<int, CommReports> now;
    {
      const std::lock_guard lock(mutex);
      now = byId;
    }
    for (const auto& [id, listener] : now)
      if (listening(id)) call(listener);
  }
  bool listening(int id) {
    const std::lock_guard lock(mutex);
    return byId.contains(id);
  }
};

CommPort::CommPort()
    : ownRing_(std::make_unique<ReceiveRing>()),
      ownSettings_(std::make_unique<CommSettingsRecord>()),
      ring_(ownRing_.get()),
      settings_(ownSettings_.get()),
      listeners_(std::make_shared<Listeners>()) {}

CommPort::CommPort(OnUiThread)
    : ownRing_(std::make_unique<ReceiveRing>()),
      ownSettings_(std::make_unique<CommSettingsRecord>()),
      ring_(ownRing_.get()),
      settings_(ownSettings_.get()),
      listeners_(std::make_shared<Listeners>()),
      current_(true) {}

CommPort::CommPort(ReceiveRing& ring, CommSettingsRecord& settings)
    : ring_(&ring),
      settings_(&settings),
      listeners_(std::make_shared<Listeners>()),
      current_(true) {}

CommPort::~CommPort() { close(); }

CommPort& CurrentCommPort() {
  static CommPort port(ReceiveBuffer, CommSettings);
  return port;
}

// Runs fn on the port's worker thread and returns its result. Virtual time stands still
// meanwhile, as it does for every wait on the worker below.
template <typename F>
auto CommPort::onWorker(F fn) -> decltype(fn()) {
  if (QThread::currentThread() == &open_->thread) return fn();
  const WaitClockHold working;
  using R = decltype(fn());
  if constexpr (std::is_void_v<R>) {
    open_->worker->handOff()->call(fn);
  } else {
    R result{};
    open_->worker->handOff()->call([&] { result = fn(); });
    return result;
  }
}

bool CommPort::refuse(const QString& why) {
  threadLastError = why;
  lastError_ = why;
  return false;
}

void CommPort::destroyOpen() {
  if (!open_) return;
  Open* port = open_.get();
  const WaitClockHold closing;
  port->worker->handOff()->call([port] { port->worker->closeDevice(); });
  port->thread.quit();
  port->thread.wait();
  delete port->worker;
  open_.reset();
}

// The worker's reports, handed to the user-interface thread in the order it made them.
WorkerReports CommPort::reportsFor(Open* open) {
  WorkerReports r;
  std::shared_ptr<Listeners> listeners = listeners_;
  r.lineEvent = [listeners](unsigned mask, ModemLines lines, bool initial) {
    postToUi([listeners, mask, lines, initial] {
      listeners->tell([&](const CommReports& l) {
        if (l.lineEvent) l.lineEvent(mask, lines, initial);
      });
    });
  };
  r.lineErrors = [listeners](uint32_t flags) {
    postToUi([listeners, flags] {
      listeners->tell([&](const CommReports& l) {
        if (l.lineErrors) l.lineErrors(flags);
      });
    });
  };
  r.log = [port = open->name.toStdString()](const std::string& line) {
    postToUi([port, line] {
      const LogPortScope about(port);
      WriteLogFile(line, true);
    });
  };
  r.message = [listeners](const QString& text, const QString& caption) {
    listeners->message(text, caption, false);
  };
  r.closedItself = [this, open] {
    open->valid = false;
    // The window's port is put away on the user-interface thread; any other port by the thread
    // that uses it, at its next open or close.
    if (current_) postPutAway(open);
  };
  return r;
}

void CommPort::postPutAway(Open* open) {
  postToUi([this, open, alive = std::weak_ptr<const bool>(alive_)] {
    // The port itself may be gone by now (its window closed).
    if (!alive.expired()) putAwayFailed(open);
  });
}

// A failed device goes at once, unless an exchange of another thread still works on it: then
// as that exchange ends. That thread may have closed it and opened another device meanwhile,
// even at the same address: only a device that failed is put away.
void CommPort::putAwayFailed(Open* open) {
  const std::lock_guard lock(useMutex_);
  if (open_.get() != open || open_->valid) return;
  if (uses_ > 0 && user_ != std::this_thread::get_id()) {
    failedOpen_ = open;
    return;
  }
  destroyOpen();
}

// Another thread's exchange on the port: its waits end now and the caller waits until it has
// ended. True when the cancel was this call's own.
bool CommPort::waitForOtherUse(std::unique_lock<std::mutex>& lock) {
  if (uses_ == 0 || user_ == std::this_thread::get_id()) return false;
  const bool alreadyCancelled = cancelled_.exchange(true);
  while (uses_ > 0)
    useEnded_.waitFor(lock, std::chrono::milliseconds(100), [this] { return uses_ == 0; });
  return !alreadyCancelled;
}

CommPort::Use::Use(CommPort& port) : port_(port) {
  const std::lock_guard lock(port_.useMutex_);
  if (port_.uses_++ == 0) port_.user_ = std::this_thread::get_id();
}

CommPort::Use::~Use() {
  Open* failed = nullptr;
  {
    const std::lock_guard lock(port_.useMutex_);
    if (--port_.uses_ > 0) return;
    port_.user_ = {};
    failed = std::exchange(port_.failedOpen_, nullptr);
    port_.useEnded_.notifyAll();
  }
  if (failed) port_.postPutAway(failed);
}

bool CommPort::open(const QString& name) {
  const int number = PortNumberFromName(name.toStdString());
  return open(name, number ? QString::fromStdString(portTarget(number)) : QString());
}

bool CommPort::open(const QString& name, const QString& targetName) {
  // Under the lock, as the user-interface thread looks at the device when one fails.
  std::unique_lock guard(useMutex_);
  failedOpen_ = nullptr;
  if (open_) destroyOpen();
  guard.unlock();
  threadFailed_ = false;
  promptOwed_ = false;
  const std::string target = targetName.toStdString();
  if (target.empty()) return refuse(kMissing);

  auto port = std::make_unique<Open>();
  port->name = name;
  port->worker = new PortWorker(reportsFor(port.get()), *ring_);
  port->worker->moveToThread(&port->thread);
  port->thread.setObjectName("CommThread " + name);
  port->thread.start();
  // Without its thread the port cannot be opened: nothing would run the device.
  threadFailed_ = !port->thread.isRunning();
  if (threadFailed_) {
    delete port->worker;
    return refuse(kThreadFailed);
  }
  // The device is made and opened on the worker thread, which owns it from then on. The
  // result comes back under a mutex of our own: the hand-off stays visible to the thread
  // checker, and nothing on this thread's stack is touched by the worker.
  struct Opening {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    bool opened = false;
    bool threadFailed = false;
    QString error;
  };
  auto opening = std::make_shared<Opening>();
  PortWorker* worker = port->worker;
  WaitClockHold waiting;
  worker->handOff()->post([worker, portName = name.toStdString(), target, opening] {
    std::unique_ptr<PortDevice> device = MakePortDevice(portName, target);
    QString failure = kMissing;
    bool threadFailed = false;
    const bool ok = device && worker->openDevice(std::move(device), failure, threadFailed);
    const std::lock_guard lock(opening->m);
    opening->opened = ok;
    opening->threadFailed = threadFailed;
    opening->error = failure;
    opening->finished = true;
    opening->done.notify_one();
  });
  bool opened = false;
  QString error;
  {
    std::unique_lock lock(opening->m);
    opening->done.wait(lock, [&] { return opening->finished; });
    opened = opening->opened;
    threadFailed_ = opening->threadFailed;
    error = opening->error;
  }
  waiting.release();
  guard.lock();
  open_ = std::move(port);
  if (!opened) {
    destroyOpen();
    // The device's own thread (its line watcher) counts as the port's thread.
    return refuse(threadFailed_ ? QString(kThreadFailed) : error);
  }
  open_->valid = true;
  return true;
}

void CommPort::close() {
  std::unique_lock lock(useMutex_);
  const bool cancelledHere = waitForOtherUse(lock);
  failedOpen_ = nullptr;
  if (open_) {
    signalStop();
    destroyOpen();
  }
  if (cancelledHere) clearCancel();
}

void CommPort::takeOver(CommPort& other) {
  if (&other == this) return;
  close();
  if (!other.open_) return;
  Open* port = other.open_.get();
  WorkerReports reports = reportsFor(port);
  const WaitClockHold handing;
  port->worker->handOff()->call(
      [port, ring = ring_, &reports] { port->worker->handOver(std::move(reports), *ring); });
  const std::lock_guard lock(useMutex_);
  open_ = std::move(other.open_);
  *settings_ = *other.settings_;
  promptOwed_ = other.promptOwed_;
  lastError_.clear();
}

bool CommPort::valid() const { return open_ && open_->valid; }

QString CommPort::name() const { return valid() ? open_->name : QString(); }

bool CommPort::getState(CommSettingsRecord& dcb) {
  if (!valid()) return refuse(kInvalidHandle);
  dcb = onWorker([this] { return open_->worker->settings(); });
  return true;
}

bool CommPort::setState(const CommSettingsRecord& dcb) {
  if (!valid()) return refuse(kInvalidHandle);
  if (!supportedByPlatform(dcb)) return refuse(kBadParameter);
  QString error;
  bool ok = onWorker([&] { return open_->worker->applySettings(dcb, error); });
  return ok ? true : refuse(error.isEmpty() ? kBadParameter : error);
}

bool CommPort::escapeFunction(CommFunction function) {
  if (!valid()) return refuse(kInvalidHandle);
  QString error;
  bool ok = onWorker([&] {
    PortWorker* w = open_->worker;
    switch (function) {
      case SETDTR: return w->driveDtr(true, error);
      case CLRDTR: return w->driveDtr(false, error);
      case SETRTS: return w->driveRts(true, error);
      case CLRRTS: return w->driveRts(false, error);
    }
    error = kBadParameter;
    return false;
  });
  return ok ? true : refuse(error.isEmpty() ? kInvalidHandle : error);
}

bool CommPort::modemStatus(uint32_t& status) {
  if (!valid()) return refuse(kInvalidHandle);
  ModemLines lines;
  if (!onWorker([&] { return open_->worker->readModemLines(lines); }))
    return refuse("The request is not supported.");
  status = (lines.cts ? MS_CTS_ON : 0) | (lines.dsr ? MS_DSR_ON : 0) | (lines.dcd ? MS_RLSD_ON : 0);
  return true;
}

bool CommPort::startThread() {
  if (!valid()) return false;
  onWorker([this] { open_->worker->stopReceiving(); });
  settings_->fDtrControl = 1;
  if (!setState(*settings_)) {
    if (threadLastError.isEmpty())
      listeners_->message("Error settings Comm Parameters", "Comm Parameter Error", onUiThread());
    else
      listeners_->message(wrapAt80(threadLastError), "Error", onUiThread());
    return true;  // the thread ended by itself; starting it did not fail
  }
  onWorker([this] { open_->worker->startReceiving(); });
  return true;
}

void CommPort::signalStop() {
  if (!open_) return;
  onWorker([this] { open_->worker->stopReceiving(); });
}

bool CommPort::threadRunning() {
  return valid() && onWorker([this] { return open_->worker->receiving(); });
}

bool CommPort::waitCancelled() const {
  if (cancelled_.load()) return true;
  return onUiThread() && cancelCheck_ && cancelCheck_();
}

int CommPort::read(int maxBytes, double idleMs, bool textMode, char* dest) {
  return readLoop(maxBytes, idleMs, textMode, dest, {});
}

int CommPort::readReply(int maxBytes, double idleMs, char* dest, const ReplyComplete& complete) {
  int count = readLoop(maxBytes, idleMs, true, dest, complete);
  if (count == 0 || !complete(std::string_view(dest, static_cast<std::size_t>(count))))
    return count;
  // What already followed the reply (the prompt, as a rule) goes with it, without waiting.
  while (count < maxBytes && !ring_->empty()) {
    const uint8_t byte = ring_->front();
    ring_->advanceRead();
    if (byte != 0) dest[count++] = static_cast<char>(byte);
  }
  dest[count] = 0;
  return count;
}

int CommPort::readLoop(int maxBytes, double idleMs, bool textMode, char* dest,
                       const ReplyComplete& complete) {
  const double pollMs = complete ? kReplyPollMs : kPollMs;
  int count = 0;
  auto idleStart = WaitClock::now();
  // The ring is looked at once more when the idle period has passed: a thread that a loaded
  // machine woke late must not leave behind bytes that arrived while it slept.
  while (count < maxBytes && !waitCancelled()) {
    if (ring_->empty()) {
      if (MillisecondsSince(idleStart) >= idleMs) break;
      runUiEvents();
      if (waitCancelled()) break;
      sleepWithin(idleStart, idleMs, pollMs);
      runUiEvents();
      continue;
    }
    const uint8_t byte = ring_->front();
    ring_->advanceRead();
    // A dropped NUL is not data: it does not restart the idle period, nor keep the read going
    // past it.
    if (textMode && byte == 0) {
      if (MillisecondsSince(idleStart) >= idleMs) break;
      continue;
    }
    dest[count++] = static_cast<char>(byte);
    idleStart = WaitClock::now();
    runUiEvents();
    if (complete && complete(std::string_view(dest, static_cast<std::size_t>(count)))) break;
  }
  if (textMode) dest[count] = 0;
  return count;
}

bool CommPort::write(const char* bytes, int count, bool restore) {
  if (!valid() || count < 0) return false;
  auto job = std::make_shared<WriteJob>(QByteArray(bytes, count));
  open_->worker->handOff()->post(
      [w = open_->worker, job, hold = WaitClockHold()] { w->queueWrite(job); });
  const auto start = WaitClock::now();
  const auto deadline = start + std::chrono::milliseconds(kWriteTimeoutMs);
  using Outcome = WriteJob::Outcome;
  Outcome outcome = job->waitFor(kQuietWriteWait);
  const bool ui = onUiThread();
  while (outcome == Outcome::Pending && WaitClock::now() < deadline) {
    if (ui) QCoreApplication::processEvents();
    // On any thread: a scan of several ports at once stops every port's held write.
    if (!restore && waitCancelled()) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WaitClock::now());
    outcome = job->waitFor(std::min(left, kQuietWriteWait));
  }
  if (outcome == Outcome::Pending) {
    // Not sent in time: it must not go out later unasked.
    job->settle(Outcome::Failed);
    if (valid()) onWorker([this, job] { open_->worker->abandonWrite(job); });
    return job->outcome() == Outcome::Sent;
  }
  if (outcome == Outcome::Refused)
    listeners_->message(
        QT_TRANSLATE_NOOP("Messages",
                          "Could not write data to comm port please check cable and radio power."),
        QT_TRANSLATE_NOOP("Messages", "Comm Port Write Problem"), ui);
  return outcome == Outcome::Sent;
}

int CommPort::addListener(CommReports reports) {
  const std::lock_guard lock(listeners_->mutex);
  const int id = listeners_->nextId++;
  listeners_->byId[id] = std::move(reports);
  return id;
}

void CommPort::setMessages(std::function<void(const QString&, const QString&)> messages) {
  const std::lock_guard lock(listeners_->mutex);
  listeners_->messages = std::move(messages);
}

void CommPort::removeListener(int id) {
  const std::lock_guard lock(listeners_->mutex);
  if (id > 0) listeners_->byId.erase(id);
}

void CommPort::setMainListener(CommReports reports) {
  const std::lock_guard lock(listeners_->mutex);
  if (reports.lineEvent || reports.lineErrors)
    listeners_->byId[0] = std::move(reports);
  else
    listeners_->byId.erase(0);
}

const PortMap& CurrentPortMap() {
  if (!portMapLoaded) ReloadPortMap();
  return portMap;
}

void ReloadPortMap() {
  PortMapLoad load = LoadPortMap(systemSerialPorts);
  portMap = std::move(load.ports);
  portMapLoaded = true;
  portMapProblems.clear();
  WriteLogFile(DescribePortMap(portMap), true);
  for (const std::string& problem : load.problems) {
    WriteLogFile(problem, true);
    if (!portMapProblems.isEmpty()) portMapProblems += "\n";
    portMapProblems += QString::fromStdString(problem);
  }
  for (const std::string& note : load.notes) WriteLogFile(note, true);
}

QString PortMapProblems() { return portMapProblems; }

bool PortExists(int number) {
  const std::lock_guard lock(portMapMutex);
  return CurrentPortMap().count(number) != 0;
}

bool OpenCommPort(const QString& name) { return CurrentCommPort().open(name); }
void CloseCommPort() { CurrentCommPort().close(); }
bool CommHandleValid() { return CurrentCommPort().valid(); }
QString CommPortName() { return CurrentCommPort().name(); }
bool GetCommState(CommSettingsRecord& dcb) { return CurrentCommPort().getState(dcb); }
bool SetCommState(const CommSettingsRecord& dcb) { return CurrentCommPort().setState(dcb); }
bool EscapeCommFunction(CommFunction function) {
  return CurrentCommPort().escapeFunction(function);
}
bool GetCommModemStatus(uint32_t& status) { return CurrentCommPort().modemStatus(status); }
bool StartCommThread() { return CurrentCommPort().startThread(); }
void SignalCommStopEvent() { CurrentCommPort().signalStop(); }
bool CommThreadRunning() { return CurrentCommPort().threadRunning(); }
bool CommThreadFailed() { return CurrentCommPort().threadFailed(); }
void ResetReceiveBuffer() { CurrentCommPort().resetReceiveBuffer(); }
int ReadCommData(int maxBytes, double idleMs, bool textMode, char* dest) {
  return CurrentCommPort().read(maxBytes, idleMs, textMode, dest);
}
bool WriteCommData(const char* bytes, int count) { return CurrentCommPort().write(bytes, count); }
void CancelCommRead() { CurrentCommPort().cancelReads(); }
void ClearCommReadCancel() { CurrentCommPort().clearCancel(); }
void SetReadCancelCheck(std::function<bool()> cancelled) {
  CurrentCommPort().setCancelCheck(std::move(cancelled));
}
int AddCommListener(CommReports reports) { return CurrentCommPort().addListener(reports); }
void RemoveCommListener(int id) { CurrentCommPort().removeListener(id); }
void SetCommReports(CommReports reports) { CurrentCommPort().setMainListener(reports); }
uint64_t ReceiveOverrunBytes() { return CurrentCommPort().overrunBytes(); }

QString LastSystemError() { return threadLastError; }

// The last error of this thread, as the system keeps it per thread.
void ShowSystemError(const QString& fallbackText, const QString& fallbackCaption) {
  const bool ui = onUiThread();
  if (!threadLastError.isEmpty())
    tellUser(wrapAt80(threadLastError), "Error", ui);
  else
    tellUser(fallbackText, fallbackCaption, ui);
}

void SetPortMessages(PortMessages messages) {
  const std::lock_guard lock(messagesMutex);
  portMessages = std::move(messages);
}

void RegisterPortBackend(PortBackend backend) {
  std::lock_guard lock(backendMutex);
  simulatedBackend = std::move(backend);
}

std::unique_ptr<PortDevice> MakePortDevice(const std::string& portName, const std::string& target) {
  if (target == "sim" || target.rfind("sim:", 0) == 0) {
    std::lock_guard lock(backendMutex);
    return simulatedBackend ? simulatedBackend(portName, target) : nullptr;
  }
  return std::make_unique<RealPortDevice>(QString::fromStdString(target));
}

QString PortHolder(const QString& path) {
  const QString device = QFileInfo(path).canonicalFilePath();
  if (device.isEmpty()) return {};
  const QDir proc("/proc");
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    pid.toLongLong(&number);
    if (!number || pid.toLongLong() == QCoreApplication::applicationPid()) continue;
    const QDir fds("/proc/" + pid + "/fd");
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
      if (fd.symLinkTarget() != device) continue;
      QFile comm("/proc/" + pid + "/comm");
      const QString name =
          comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : "";
      return (name.isEmpty() ? QString("a program") : name) + " (process " + pid + ")";
    }
  }
  return {};
}

QString OpenFailureText(OpenFailure why, const QString& path, const QString& detail) {
  const QString& ownerGroup = detail;
  switch (why) {
    case OpenFailure::NotFound: return "The system cannot find the file specified.";
    case OpenFailure::AccessDenied:
      return "Access is denied.\r\nOn Linux the user must belong to the group that owns " + path +
             (ownerGroup.isEmpty() ? QString() : " (" + ownerGroup + ")") +
             ", for example: sudo usermod -aG " +
             (ownerGroup.isEmpty() ? QString("dialout") : ownerGroup) +
             " $USER, then log in again.";
    case OpenFailure::Busy:
      return "The port " + path + " is in use by another program" +
             (detail.isEmpty() ? QString(".") : ": " + detail + ".");
    case OpenFailure::NotSerial: return path + " is not a serial device.";
  }
  return {};
}
