#include "RealPortDevice.h"

#include <grp.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFileInfo>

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

QSerialPort::DataBits dataBitsFor(uint8_t bits) { return static_cast<QSerialPort::DataBits>(bits); }
}  // namespace

RealPortDevice::RealPortDevice(const QString& path) : path_(path) {
  port_.setPortName(path);
  QObject::connect(&port_, &QSerialPort::readyRead, [this] {
    if (readyRead) readyRead();
  });
  QObject::connect(&port_, &QSerialPort::bytesWritten, [this](qint64) { onBytesWritten(); });
  QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
    if (failed_ || !port_.isOpen()) return;
    if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError) {
      failed_ = true;
      if (failed) failed();
    }
  });
}

RealPortDevice::~RealPortDevice() { close(); }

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
        error = OpenFailureText(OpenFailure::Busy, path_, {});
        break;
      default:
        error = OpenFailureText(OpenFailure::NotSerial, path_, {}) + " (" + port_.errorString() +
                ")";
    }
    return false;
  }
  failed_ = false;
  haveCounts_ = false;
  return true;
}

void RealPortDevice::close() {
  if (port_.isOpen()) port_.close();
  pendingDone_.clear();
}

bool RealPortDevice::configure(const LineSettings& s, QString& error) {
  bool ok = port_.setBaudRate(static_cast<qint32>(s.baudRate)) &&
            port_.setDataBits(dataBitsFor(s.dataBits)) &&
            port_.setParity(s.parity == ODDPARITY    ? QSerialPort::OddParity
                            : s.parity == EVENPARITY ? QSerialPort::EvenParity
                                                     : QSerialPort::NoParity) &&
            port_.setStopBits(s.stopBits == TWOSTOPBITS ? QSerialPort::TwoStop
                                                        : QSerialPort::OneStop) &&
            port_.setFlowControl(s.ctsFlow ? QSerialPort::HardwareControl
                                           : QSerialPort::NoFlowControl);
  if (!ok) error = port_.errorString();
  return ok;
}

bool RealPortDevice::setDtr(bool on) { return port_.setDataTerminalReady(on); }

bool RealPortDevice::setRts(bool on) {
  // With hardware flow control the driver owns RTS; asking for it is not an error.
  if (port_.flowControl() == QSerialPort::HardwareControl) return port_.isOpen();
  return port_.setRequestToSend(on);
}

bool RealPortDevice::readLines(ModemLines& lines) {
  if (!port_.isOpen()) return false;
  int status = 0;
  if (::ioctl(static_cast<int>(port_.handle()), TIOCMGET, &status) != 0) return false;
  lines.cts = status & TIOCM_CTS;
  lines.dsr = status & TIOCM_DSR;
  lines.dcd = status & TIOCM_CD;
  return true;
}

uint32_t RealPortDevice::takeLineErrors() {
  if (!port_.isOpen()) return 0;
  serial_icounter_struct c{};
  if (::ioctl(static_cast<int>(port_.handle()), TIOCGICOUNT, &c) != 0) return 0;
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
  if (port_.isOpen()) port_.clear(QSerialPort::Output);
  pendingDone_.clear();
}

void RealPortDevice::onBytesWritten() {
  if (port_.bytesToWrite() > 0) return;
  auto done = std::move(pendingDone_);
  pendingDone_.clear();
  for (auto& d : done)
    if (d) d();
}
