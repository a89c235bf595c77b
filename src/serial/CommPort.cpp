#include "CommPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>

#include "LineSettings.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "PortDevice.h"
#include "RealPortDevice.h"
#include "SimPortDevice.h"

namespace {
constexpr int kLinePollMs = 20;
constexpr qint64 kReadChunk = 4096;
const char* const kInvalidHandle = "The handle is invalid.";
const char* const kBadParameter = "The parameter is incorrect.";

thread_local QString lastError;
CommReports reports;
PortMap portMap;
bool portMapLoaded = false;

// Runs on the user-interface thread, after whatever was posted before it.
void postToUi(std::function<void()> fn) {
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void postLog(const std::string& line) {
  postToUi([line] { WriteLogFile(line, true); });
}

// The worker owns the device and is the receive thread while receiving.
class PortWorker : public QObject {
 public:
  std::unique_ptr<PortDevice> device;
  QTimer* lineTimer = nullptr;
  CommSettingsRecord applied;
  bool receiving = false;
  bool linesKnown = false;
  bool linesSupported = true;
  ModemLines lastLines;
  bool overrunReported = false;
  std::atomic<bool>* handleValid = nullptr;
  std::function<void()> onClosedItself;

  void startReceiving() {
    receiving = true;
    linesKnown = false;
    linesSupported = true;
    if (!lineTimer) {
      lineTimer = new QTimer(this);
      lineTimer->setInterval(kLinePollMs);
      QObject::connect(lineTimer, &QTimer::timeout, this, [this] { pollLines(); });
    }
    lineTimer->start();
    pollLines();
    drain();
  }

  void stopReceiving() {
    receiving = false;
    if (lineTimer) lineTimer->stop();
  }

  void drain() {
    if (!receiving || !device) return;
    char chunk[kReadChunk];
    for (;;) {
      ReceiveBuffer.idle.store(0);
      qint64 n = device->read(chunk, kReadChunk);
      if (n < 0) {
        readFailed();
        return;
      }
      if (n == 0) break;
      std::size_t stored = ReceiveBuffer.push(reinterpret_cast<const uint8_t*>(chunk),
                                              static_cast<std::size_t>(n));
      noteOverrun(stored < static_cast<std::size_t>(n));
    }
    ReceiveBuffer.idle.store(1);
  }

  // Logs once per stretch of refused input, not once per byte.
  void noteOverrun(bool refused) {
    if (refused && !overrunReported)
      postLog("Receive buffer full: received bytes dropped");
    overrunReported = refused;
  }

  void pollLines() {
    if (!receiving || !device) return;
    if (uint32_t errors = device->takeLineErrors()) {
      postToUi([errors] {
        if (reports.lineErrors) reports.lineErrors(errors);
      });
    }
    if (!linesSupported) return;
    ModemLines lines;
    if (!device->readLines(lines)) {
      if (!linesKnown) {
        linesSupported = false;  // the device cannot report its lines (a pseudo-terminal)
        return;
      }
      char probe[1];
      if (device->read(probe, 0) < 0) {
        readFailed();  // a hang-up fails both: report it once, as the failed read it is
        return;
      }
      PostMessage("Error reading comm port status.", "Comm Port Status Problem");
      stopReceiving();
      return;
    }
    const bool initial = !linesKnown;
    const unsigned mask = initial ? 0 : ChangedLineEvents(lastLines, lines);
    linesKnown = true;
    if (!initial && mask == 0) return;
    lastLines = lines;
    postToUi([mask, lines, initial] {
      if (reports.lineEvent) reports.lineEvent(mask, lines, initial);
    });
  }

  void readFailed() {
    PostMessage("Error reading comm port data.", "Comm Port Read Problem");
    stopReceiving();
    if (device) device->close();
    handleValid->store(false);
    if (onClosedItself) postToUi(onClosedItself);
  }
};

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
      port->worker,
      [port] {
        port->worker->stopReceiving();
        if (port->worker->device) port->worker->device->close();
        port->worker->device.reset();
        delete port->worker->lineTimer;
        port->worker->lineTimer = nullptr;
      },
      Qt::BlockingQueuedConnection);
  port->thread.quit();
  port->thread.wait();
  delete port->worker;
  current.reset();
}

std::string portTarget(int number) {
  const PortMap& map = CurrentPortMap();
  auto it = map.find(number);
  return it == map.end() ? std::string() : it->second;
}
}  // namespace

const PortMap& CurrentPortMap() {
  if (!portMapLoaded) ReloadPortMap();
  return portMap;
}

void ReloadPortMap() {
  QFile file("comports.ini");
  if (file.open(QIODevice::ReadOnly)) {
    portMap = ParsePortMap(file.readAll().toStdString());
  } else {
    std::vector<std::string> paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      paths.push_back(info.systemLocation().toStdString());
    portMap = PortMapFromDevices(paths);
  }
  portMapLoaded = true;
  WriteLogFile(DescribePortMap(portMap), true);
}

bool PortExists(int number) { return CurrentPortMap().count(number) != 0; }

bool OpenCommPort(const QString& name) {
  if (current) destroyCurrent();
  const int number = PortNumberFromName(name.toStdString());
  const std::string target = number ? portTarget(number) : std::string();
  if (target.empty()) return refuse("The system cannot find the file specified.");

  auto port = std::make_unique<OpenPort>();
  port->name = name;
  port->worker = new PortWorker;
  port->worker->handleValid = &port->valid;
  port->worker->moveToThread(&port->thread);
  port->thread.setObjectName("CommThread " + name);
  port->thread.start();
  OpenPort* raw = port.get();
  port->worker->onClosedItself = [raw] {
    if (current.get() == raw && !raw->valid) destroyCurrent();
  };

  QString error;
  bool opened = false;
  QMetaObject::invokeMethod(
      port->worker,
      [&] {
        PortWorker* w = raw->worker;
        w->device = MakePortDevice(name.toStdString(), target);
        if (auto* sim = dynamic_cast<SimPortDevice*>(w->device.get()))
          sim->post = [w](std::function<void()> fn) {
            QMetaObject::invokeMethod(w, std::move(fn), Qt::QueuedConnection);
          };
        w->device->readyRead = [w] { w->drain(); };
        w->device->failed = [w] {
          if (w->receiving) w->readFailed();
        };
        opened = w->device->open(error);
        if (opened) {
          w->applied = CommSettingsRecord{};
          DefaultCommSettings(w->applied);
          QString ignored;
          w->device->configure(LineSettingsFrom(w->applied), ignored);
        } else {
          w->device.reset();
        }
      },
      Qt::BlockingQueuedConnection);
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
  dcb = onWorker([] { return current->worker->applied; });
  return true;
}

bool SetCommState(const CommSettingsRecord& dcb) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  if (!supportedByPlatform(dcb)) return refuse(kBadParameter);
  QString error;
  bool ok = onWorker([&] {
    PortWorker* w = current->worker;
    if (!w->device || !w->device->configure(LineSettingsFrom(dcb), error)) return false;
    // As on Windows, the DTR and RTS control modes take effect with the settings.
    if (dcb.fDtrControl <= 1) w->device->setDtr(dcb.fDtrControl == 1);
    if (dcb.fRtsControl <= 1) w->device->setRts(dcb.fRtsControl == 1);
    w->applied = dcb;
    return true;
  });
  return ok ? true : refuse(error.isEmpty() ? kBadParameter : error);
}

bool EscapeCommFunction(CommFunction function) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  bool ok = onWorker([function] {
    PortDevice* d = current->worker->device.get();
    if (!d) return false;
    switch (function) {
      case SETDTR:
        return d->setDtr(true);
      case CLRDTR:
        return d->setDtr(false);
      case SETRTS:
        return d->setRts(true);
      case CLRRTS:
        return d->setRts(false);
    }
    return false;
  });
  return ok ? true : refuse("The request is not supported.");
}

bool GetCommModemStatus(uint32_t& status) {
  if (!CommHandleValid()) return refuse(kInvalidHandle);
  ModemLines lines;
  bool ok = onWorker([&] {
    PortDevice* d = current->worker->device.get();
    return d && d->readLines(lines);
  });
  if (!ok) return refuse("The request is not supported.");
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
  return CommHandleValid() && onWorker([] { return current->worker->receiving; });
}

void ResetReceiveBuffer() { ReceiveBuffer.reset(); }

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
  while (count < maxBytes && elapsedMs(idle) < idleMs) {
    if (ReceiveBuffer.empty()) {
      QCoreApplication::processEvents();
      sleepWithin(idle, idleMs);
      QCoreApplication::processEvents();
      continue;
    }
    const uint8_t byte = ReceiveBuffer.front();
    if (!textMode || byte != 0) dest[count++] = static_cast<char>(byte);
    ReceiveBuffer.advanceRead();
    idle.restart();
    QCoreApplication::processEvents();
  }
  if (textMode) dest[count] = 0;
  return count;
}

bool WriteCommData(const char* bytes, int count) {
  if (!CommHandleValid() || count < 0) return false;
  struct Outcome {
    std::promise<bool> promise;
    std::atomic<bool> settled{false};
    void settle(bool ok) {
      if (!settled.exchange(true)) promise.set_value(ok);
    }
  };
  auto outcome = std::make_shared<Outcome>();
  auto refused = std::make_shared<std::atomic<bool>>(false);
  std::future<bool> result = outcome->promise.get_future();
  QByteArray data(bytes, count);
  QMetaObject::invokeMethod(
      current->worker,
      [w = current->worker, data, outcome, refused] {
        if (!w->device || !w->device->startWrite(data, [outcome] { outcome->settle(true); })) {
          refused->store(true);
          outcome->settle(false);
        }
      },
      Qt::QueuedConnection);
  if (result.wait_for(std::chrono::milliseconds(kWriteTimeoutMs)) != std::future_status::ready) {
    // Not sent in time: drop what is still waiting, so it does not go out later unasked.
    outcome->settle(false);
    if (current)
      onWorker([] {
        if (current->worker->device) current->worker->device->cancelWrites();
      });
    return false;
  }
  if (result.get()) return true;
  if (refused->load()) {
    const QString text = "Could not write data to comm port please check cable and radio power.";
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
      ShowMessage(text, "Comm Port Write Problem", MB_OK);
    else
      PostMessage(text, "Comm Port Write Problem");
  }
  return false;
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

void SetCommReports(CommReports r) { reports = std::move(r); }

uint64_t ReceiveOverrunBytes() { return ReceiveBuffer.droppedBytes(); }

std::unique_ptr<PortDevice> MakePortDevice(const std::string& portName, const std::string& target) {
  if (target == "sim" || target.rfind("sim:", 0) == 0)
    return std::make_unique<SimPortDevice>(portName, target.size() > 4 ? target.substr(4) : "");
  return std::make_unique<RealPortDevice>(QString::fromStdString(target));
}

QString OpenFailureText(OpenFailure why, const QString& path, const QString& ownerGroup) {
  switch (why) {
    case OpenFailure::NotFound:
      return "The system cannot find the file specified.";
    case OpenFailure::AccessDenied:
      return "Access is denied.\r\nOn Linux the user must belong to the group that owns " + path +
             (ownerGroup.isEmpty() ? QString() : " (" + ownerGroup + ")") +
             ", for example: sudo usermod -aG " +
             (ownerGroup.isEmpty() ? QString("dialout") : ownerGroup) +
             " $USER, then log in again.";
    case OpenFailure::Busy:
      return "The port " + path + " is in use by another program.";
    case OpenFailure::NotSerial:
      return path + " is not a serial device.";
  }
  return {};
}
