#include "CommPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSerialPortInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "LineSettings.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "PortDevice.h"
#include "PortWorker.h"
#include "RealPortDevice.h"

namespace {
const char* const kInvalidHandle = "The handle is invalid.";
const char* const kBadParameter = "The parameter is incorrect.";
// A write first waits this long without processing window events: the usual write is done
// by then, and a caller that does not expect events to run in between sees none.
constexpr auto kQuietWriteWait = std::chrono::milliseconds(10);

thread_local QString lastError;
std::map<int, CommReports> listeners;  // id 0 is the main window's
int nextListenerId = 1;
PortMap portMap;
QString portMapProblems;
bool portMapLoaded = false;
std::atomic<bool> readCancelled{false};
std::function<bool()> readCancelCheck;
std::mutex backendMutex;
PortBackend simulatedBackend;

// Runs on the user-interface thread, after whatever was posted before it.
void postToUi(std::function<void()> fn) {
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

// Listeners may add or remove listeners while they run, so each report goes to a copy.
template <typename Call>
void tellListeners(Call call) {
  const std::map<int, CommReports> now = listeners;
  for (const auto& [id, listener] : now) call(listener);
}

bool onUiThread() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool waitCancelled() {
  if (readCancelled.load()) return true;
  return onUiThread() && readCancelCheck && readCancelCheck();
}

struct OpenPort {
  QThread thread;
  PortWorker* worker = nullptr;
  QString name;
  std::atomic<bool> valid{false};
};

std::unique_ptr<OpenPort> current;

bool onWorkerThread() { return current && QThread::currentThread() == &current->thread; }

// Runs fn on the port's worker thread and returns its result.
template <typename F>
auto onWorker(F fn) -> decltype(fn()) {
  if (onWorkerThread()) return fn();
  using R = decltype(fn());
  if constexpr (std::is_void_v<R>) {
    QMetaObject::invokeMethod(current->worker, fn, Qt::BlockingQueuedConnection);
  } else {
    R result{};
    QMetaObject::invokeMethod(
        current->worker, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
  }
}

bool refuse(const QString& why) {
  lastError = why;
  return false;
}

// What the platform cannot do, refused as the system refuses it.
bool supportedByPlatform(const CommSettingsRecord& dcb) {
  return dcb.ByteSize >= 5 && dcb.ByteSize <= 8 && dcb.Parity <= EVENPARITY &&
         dcb.StopBits != ONE5STOPBITS && dcb.StopBits <= TWOSTOPBITS && dcb.BaudRate > 0;
}

void destroyCurrent() {
  if (!current) return;
  OpenPort* port = current.get();
  QMetaObject::invokeMethod(
      port->worker, [port] { port->worker->closeDevice(); }, Qt::BlockingQueuedConnection);
  port->thread.quit();
  port->thread.wait();
  delete port->worker;
  current.reset();
}

// The worker's reports, handed to the user-interface thread in the order it made them.
WorkerReports reportsFor(OpenPort* port) {
  WorkerReports r;
  r.lineEvent = [](unsigned mask, ModemLines lines, bool initial) {
    postToUi([mask, lines, initial] {
      tellListeners([&](const CommReports& l) {
        if (l.lineEvent) l.lineEvent(mask, lines, initial);
      });
    });
  };
  r.lineErrors = [](uint32_t flags) {
    postToUi([flags] {
      tellListeners([&](const CommReports& l) {
        if (l.lineErrors) l.lineErrors(flags);
      });
    });
  };
  r.log = [](const std::string& line) { postToUi([line] { WriteLogFile(line, true); }); };
  r.message = [](const QString& text, const QString& caption) { PostMessage(text, caption); };
  r.closedItself = [port] {
    port->valid = false;
    postToUi([port] {
      if (current.get() == port) destroyCurrent();
    });
  };
  return r;
}

std::string portTarget(int number) {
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
}  // namespace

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

bool PortExists(int number) { return CurrentPortMap().count(number) != 0; }

bool OpenCommPort(const QString& name) {
  if (current) destroyCurrent();
  const int number = PortNumberFromName(name.toStdString());
  const std::string target = number ? portTarget(number) : std::string();
  static constexpr const char* kMissing = "The system cannot find the file specified.";
  if (target.empty()) return refuse(kMissing);

  auto port = std::make_unique<OpenPort>();
  port->name = name;
  port->worker = new PortWorker(reportsFor(port.get()));
  port->worker->moveToThread(&port->thread);
  port->thread.setObjectName("CommThread " + name);
  port->thread.start();
  // The device is made and opened on the worker thread, which owns it from then on. The
  // result comes back under a mutex of our own: the hand-off stays visible to the thread
  // checker, and nothing on this thread's stack is touched by the worker.
  struct Opening {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    bool opened = false;
    QString error;
  };
  auto opening = std::make_shared<Opening>();
  PortWorker* worker = port->worker;
  QMetaObject::invokeMethod(
      worker,
      [worker, portName = name.toStdString(), target, opening] {
        std::unique_ptr<PortDevice> device = MakePortDevice(portName, target);
        QString failure = kMissing;
        const bool ok = device && worker->openDevice(std::move(device), failure);
        const std::lock_guard lock(opening->m);
        opening->opened = ok;
        opening->error = failure;
        opening->finished = true;
        opening->done.notify_one();
      },
      Qt::QueuedConnection);
  bool opened = false;
  QString error;
  {
    std::unique_lock lock(opening->m);
    opening->done.wait(lock, [&] { return opening->finished; });
    opened = opening->opened;
    error = opening->error;
  }
  current = std::move(port);
  if (!opened) {
    destroyCurrent();
    return refuse(error);
  }
  current->valid = true;
  return true;
}

void CloseCommPort() {
  if (!current) return;
  SignalCommStopEvent();
  destroyCurrent();
}

bool CommHandleValid() { return current && current->valid; }

QString CommPortName() { return CommHandleValid() ? current->name : QString(); }

bool GetCommState(CommSettingsRecord& dcb) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  dcb = onWorker([] { return current->worker->settings(); });
  return true;
}

bool SetCommState(const CommSettingsRecord& dcb) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  if (!supportedByPlatform(dcb)) return refuse(kBadParameter);
  QString error;
  bool ok = onWorker([&] { return current->worker->applySettings(dcb, error); });
  return ok ? true : refuse(error.isEmpty() ? kBadParameter : error);
}

bool EscapeCommFunction(CommFunction function) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  QString error;
  bool ok = onWorker([&] {
    PortWorker* w = current->worker;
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

bool GetCommModemStatus(uint32_t& status) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  ModemLines lines;
  if (!onWorker([&] { return current->worker->readModemLines(lines); }))
    return refuse("The request is not supported.");
  status = (lines.cts ? MS_CTS_ON : 0) | (lines.dsr ? MS_DSR_ON : 0) | (lines.dcd ? MS_RLSD_ON : 0);
  return true;
}

bool StartCommThread() {
  if (!CommHandleValid()) return false;
  onWorker([] { current->worker->stopReceiving(); });
  CommSettings.fDtrControl = 1;
  if (!SetCommState(CommSettings)) {
    ShowSystemError("Error settings Comm Parameters", "Comm Parameter Error");
    return true;  // the thread ended by itself; starting it did not fail
  }
  onWorker([] { current->worker->startReceiving(); });
  return true;
}

void SignalCommStopEvent() {
  if (!current) return;
  onWorker([] { current->worker->stopReceiving(); });
}

bool CommThreadRunning() {
  return CommHandleValid() && onWorker([] { return current->worker->receiving(); });
}

void ResetReceiveBuffer() { ReceiveBuffer.reset(); }

void CancelCommRead() { readCancelled = true; }

void ClearCommReadCancel() { readCancelled = false; }

void SetReadCancelCheck(std::function<bool()> cancelled) { readCancelCheck = std::move(cancelled); }

namespace {
double elapsedMs(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// One poll of an empty ring: 10 ms, or less when the idle period ends sooner. Every command
// exchange ends with this idle period, so sleeping past its end would lengthen each of them.
void sleepWithin(const QElapsedTimer& idle, double idleMs) {
  const double left = std::min(10.0, idleMs - elapsedMs(idle));
  if (left > 0) QThread::usleep(static_cast<unsigned long>(left * 1000));
}
}  // namespace

int ReadCommData(int maxBytes, double idleMs, bool textMode, char* dest) {
  int count = 0;
  QElapsedTimer idle;
  idle.start();
  while (count < maxBytes && elapsedMs(idle) < idleMs && !waitCancelled()) {
    if (ReceiveBuffer.empty()) {
      QCoreApplication::processEvents();
      if (waitCancelled()) break;
      sleepWithin(idle, idleMs);
      QCoreApplication::processEvents();
      continue;
    }
    const uint8_t byte = ReceiveBuffer.front();
    ReceiveBuffer.advanceRead();
    // A dropped NUL is not data: it does not restart the idle period.
    if (textMode && byte == 0) continue;
    dest[count++] = static_cast<char>(byte);
    idle.restart();
    QCoreApplication::processEvents();
  }
  if (textMode) dest[count] = 0;
  return count;
}

bool WriteCommData(const char* bytes, int count) {
  if (!CommHandleValid() || count < 0) return false;
  auto job = std::make_shared<WriteJob>(QByteArray(bytes, count));
  QMetaObject::invokeMethod(
      current->worker, [w = current->worker, job] { w->queueWrite(job); }, Qt::QueuedConnection);
  QElapsedTimer waited;
  waited.start();
  using Outcome = WriteJob::Outcome;
  Outcome outcome = job->waitFor(kQuietWriteWait);
  const bool ui = onUiThread();
  while (outcome == Outcome::Pending && waited.elapsed() < kWriteTimeoutMs) {
    if (ui) {
      QCoreApplication::processEvents();
      if (waitCancelled()) break;
    }
    const auto left = std::chrono::milliseconds(kWriteTimeoutMs - waited.elapsed());
    outcome = job->waitFor(ui ? std::min(left, kQuietWriteWait) : left);
  }
  if (outcome == Outcome::Pending) {
    // Not sent in time: it must not go out later unasked.
    job->settle(Outcome::Failed);
    if (CommHandleValid()) onWorker([job] { current->worker->abandonWrite(job); });
    return job->outcome() == Outcome::Sent;
  }
  if (outcome == Outcome::Refused) {
    const QString text = "Could not write data to comm port please check cable and radio power.";
    if (ui)
      ShowMessage(text, "Comm Port Write Problem", MB_OK);
    else
      PostMessage(text, "Comm Port Write Problem");
  }
  return outcome == Outcome::Sent;
}

QString LastSystemError() { return lastError; }

namespace {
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

void ShowSystemError(const QString& fallbackText, const QString& fallbackCaption) {
  if (!lastError.isEmpty())
    ShowMessage(wrapAt80(lastError), "Error", MB_OK);
  else
    ShowMessage(fallbackText, fallbackCaption, MB_OK);
}

void SetCommReports(CommReports r) {
  if (r.lineEvent || r.lineErrors)
    listeners[0] = std::move(r);
  else
    listeners.erase(0);
}

int AddCommListener(CommReports r) {
  const int id = nextListenerId++;
  listeners[id] = std::move(r);
  return id;
}

void RemoveCommListener(int id) {
  if (id > 0) listeners.erase(id);
}

uint64_t ReceiveOverrunBytes() { return ReceiveBuffer.droppedBytes(); }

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
