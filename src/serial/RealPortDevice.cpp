// SPDX-License-Identifier: Apache-2.0
#include "RealPortDevice.h"

#include <grp.h>
#include <linux/serial.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <system_error>

namespace {
QString groupOf(const QString& path) {
  struct stat st {};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return {};
  if (const group* g = ::getgrgid(st.st_gid)) return QString::fromLocal8Bit(g->gr_name);
  return QString::number(st.st_gid);
}

bool isCharDevice(const QString& path) {
  struct stat st {};
  return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// TIOCMIWAIT has no time-out. The watcher is woken for stopping by a signal whose handler does
// nothing and which is installed without SA_RESTART, so the wait returns EINTR.
int watcherWakeSignal() {
  static const int signal = [] {
    const int sig = SIGRTMIN + 3;
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(sig, &action, nullptr);
    return sig;
  }();
  return signal;
}

bool sameLineCounts(const serial_icounter_struct& a, const serial_icounter_struct& b) {
  return a.cts == b.cts && a.dsr == b.dsr && a.dcd == b.dcd;
}

QSerialPort::DataBits dataBitsFor(uint8_t bits) { return static_cast<QSerialPort::DataBits>(bits); }

// How long a port stays open after its last write: the other end of a pseudo-terminal reads
// the bytes at the line settings of the moment it takes them.
constexpr std::chrono::milliseconds kCloseLinger{100};
}  // namespace

RealPortDevice::RealPortDevice(const QString& path) : path_(path) {
  port_.setPortName(path);
  outputQueueTimer_.setSingleShot(true);
  QObject::connect(&outputQueueTimer_, &QTimer::timeout, [this] { checkOutputQueue(); });
  QObject::connect(&port_, &QSerialPort::readyRead, [this] { notifyPortLayer(); });
  QObject::connect(&port_, &QSerialPort::bytesWritten, [this](qint64) { onBytesWritten(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
    if (failed_ || !port_.isOpen()) return;
    if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError) {
      failed_ = true;
      notifyPortLayer();
    }
  });
}

RealPortDevice::~RealPortDevice() { close(); }

int RealPortDevice::fd() const { return static_cast<int>(port_.handle()); }

void RealPortDevice::notifyPortLayer() {
  if (notify) notify();
}

bool RealPortDevice::open(QString& error) {
  if (!QFileInfo::exists(path_)) {
    error = OpenFailureText(OpenFailure::NotFound, path_, {});
    return false;
  }
  if (::access(path_.toLocal8Bit().constData(), R_OK | W_OK) != 0) {
    error = OpenFailureText(OpenFailure::AccessDenied, path_, groupOf(path_));
    return false;
  }
  if (!isCharDevice(path_)) {
    error = OpenFailureText(OpenFailure::NotSerial, path_, {});
    return false;
  }
  if (!port_.open(QIODevice::ReadWrite)) {
    switch (port_.error()) {
      case QSerialPort::DeviceNotFoundError:
        error = OpenFailureText(OpenFailure::NotFound, path_, {});
        break;
      case QSerialPort::PermissionError:
      case QSerialPort::OpenError:
        error = OpenFailureText(OpenFailure::Busy, path_, PortHolder(path_));
        break;
      default:
        error =
            OpenFailureText(OpenFailure::NotSerial, path_, {}) + " (" + port_.errorString() + ")";
    }
    return false;
  }
  // A serial port opens with an empty input queue: what arrived before, or for the previous
  // program that had the device open, belongs to no exchange of ours. The kernel keeps a
  // pseudo-terminal's input across a close, so it is discarded here.
  port_.clear(QSerialPort::Input);
  failed_ = false;
  haveCounts_ = false;
  return true;
}

void RealPortDevice::close() {
  stopWatching();  // before the handle it waits on goes away
  outputQueueTimer_.stop();
  if (port_.isOpen()) {
    letOutputOut();
    port_.close();
  }
  pendingDone_.clear();
}

// Closing puts back the line settings the port had before it was opened. A command written
// just before (the "wb0" that makes a REMOTE of the radio again after the read-out's CTS check)
// must leave at the settings it was written at: the transmitter is drained, and a reader on a
// pseudo-terminal gets a moment to take the bytes before the settings change under them.
void RealPortDevice::letOutputOut() {
  if (failed_) return;
  ::tcdrain(fd());
  const auto since = WaitClock::now() - lastSent_;
  if (since < kCloseLinger) WaitClock::sleepFor(kCloseLinger - since);
}

bool RealPortDevice::configure(const LineSettings& s, QString& error) {
  bool ok =
      port_.setBaudRate(static_cast<qint32>(s.baudRate)) &&
      port_.setDataBits(dataBitsFor(s.dataBits)) &&
      port_.setParity(s.parity == ODDPARITY    ? QSerialPort::OddParity
                      : s.parity == EVENPARITY ? QSerialPort::EvenParity
                                               : QSerialPort::NoParity) &&
      port_.setStopBits(s.stopBits == TWOSTOPBITS ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
      port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!ok) error = port_.errorString();
  return ok;
}

bool RealPortDevice::setDtr(bool on) { return port_.isOpen() && port_.setDataTerminalReady(on); }

bool RealPortDevice::setRts(bool on) { return port_.isOpen() && port_.setRequestToSend(on); }

bool RealPortDevice::readLines(ModemLines& lines) {
  if (!port_.isOpen()) return false;
  int status = 0;
  if (::ioctl(fd(), TIOCMGET, &status) != 0) return false;
  lines.cts = status & TIOCM_CTS;
  lines.dsr = status & TIOCM_DSR;
  lines.dcd = status & TIOCM_CD;
  return true;
}

// The counters and the lines are two reads; they agree when the counters did not move around
// the line reading.
bool RealPortDevice::readLineState(ModemLines& lines, LineCounts& counts) {
  if (!port_.isOpen()) return false;
  serial_icounter_struct before{}, after{};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::ioctl(fd(), TIOCGICOUNT, &before) != 0 || !readLines(lines) ||
        ::ioctl(fd(), TIOCGICOUNT, &after) != 0)
      return false;
    if (sameLineCounts(before, after)) break;
  }
  counts = {static_cast<uint32_t>(after.cts), static_cast<uint32_t>(after.dsr),
            static_cast<uint32_t>(after.dcd)};
  return true;
}

bool RealPortDevice::watchLines() {
  if (watcher_.joinable()) return true;
  ModemLines lines;
  LineCounts counts;
  if (!readLineState(lines, counts)) return false;  // no modem lines (a pseudo-terminal)
  watcherWakeSignal();
  stopWatcher_ = false;
  watcherEnded_ = false;
  try {
    watcher_ = std::thread([this, handle = fd()] {
      while (!stopWatcher_) {
        if (::ioctl(handle, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD) == 0) {
          notifyPortLayer();
        } else if (errno != EINTR) {
          notifyPortLayer();  // the device failed; the port layer finds out on its own thread
          break;
        }
      }
      watcherEnded_ = true;
    });
  } catch (const std::system_error&) {
    // Out of threads: the port layer reports it as it reports its own thread's start.
    watcherFailed_ = true;
    return false;
  }
  return true;
}

// The signal may come just before the watcher enters its wait, so it is repeated until the
// watcher has ended.
void RealPortDevice::stopWatching() {
  if (!watcher_.joinable()) return;
  stopWatcher_ = true;
  while (!watcherEnded_) {
    ::pthread_kill(watcher_.native_handle(), watcherWakeSignal());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  watcher_.join();
}

uint32_t RealPortDevice::takeLineErrors() {
  if (!port_.isOpen()) return 0;
  serial_icounter_struct c{};
  if (::ioctl(fd(), TIOCGICOUNT, &c) != 0) return 0;
  uint32_t flags = 0;
  if (haveCounts_) {
    if (c.frame != lastFrame_) flags |= CE_FRAME;
    if (c.overrun != lastOverrun_) flags |= CE_OVERRUN;
    if (c.parity != lastParity_) flags |= CE_RXPARITY;
    if (c.brk != lastBreak_) flags |= CE_BREAK;
    if (c.buf_overrun != lastBufOverrun_) flags |= CE_RXOVER;
  }
  haveCounts_ = true;
  lastFrame_ = c.frame;
  lastOverrun_ = c.overrun;
  lastParity_ = c.parity;
  lastBreak_ = c.brk;
  lastBufOverrun_ = c.buf_overrun;
  return flags;
}

qint64 RealPortDevice::read(char* buffer, qint64 max) {
  if (failed_ || !port_.isOpen()) return -1;
  return port_.read(buffer, max);
}

bool RealPortDevice::startWrite(const QByteArray& bytes, std::function<void()> done) {
  if (failed_ || !port_.isOpen()) return false;
  if (port_.write(bytes) != bytes.size()) return false;
  pendingDone_.push_back(std::move(done));
  return true;
}

void RealPortDevice::cancelWrites() {
  outputQueueTimer_.stop();
  if (port_.isOpen()) port_.clear(QSerialPort::Output);
  pendingDone_.clear();
}

void RealPortDevice::onBytesWritten() {
  if (port_.bytesToWrite() == 0) checkOutputQueue();
}

// Qt has handed everything to the driver; the write is done when the driver's output queue is
// empty too. While it is not, wait about as long as the queued bytes take on the line.
void RealPortDevice::checkOutputQueue() {
  if (pendingDone_.empty() || !port_.isOpen()) return;
  int queued = 0;
  if (::ioctl(fd(), TIOCOUTQ, &queued) == 0 && queued > 0) {
    const qint64 rate = std::max<qint64>(port_.baudRate(), 50);
    outputQueueTimer_.start(static_cast<int>(std::max<qint64>(1, queued * 10 * 1000 / rate)));
    return;
  }
  finishWrites();
}

void RealPortDevice::finishWrites() {
  lastSent_ = WaitClock::now();
  auto done = std::move(pendingDone_);
  pendingDone_.clear();
  for (auto& d : done)
    if (d) d();
}
