/*
 * The simulated port holds the link's input in a local string that read() drains, drives the
 * link's DTR and RTS from the two remembered line states, and hands link notifications and write
 * completions to the worker through `post`. Each posted callback checks the shared alive flag,
 * which the destructor clears, so one arriving after the device is gone does nothing. A hang-up is
 * reported through `failed` at most once per open; other notifications become `readyRead`.
 */
#include "SimPortDevice.h"

#include <cstring>

SimPortDevice::SimPortDevice(const std::string& portName, const std::string& options)
    : link_(SimLink::forPort(portName)), options_(options) {}

SimPortDevice::~SimPortDevice() {
  *alive_ = false;
  close();
}

bool SimPortDevice::open(QString& error) {
  // A peer is made from the options only when the link has none; later opens keep the existing
  // one.
  if (!link_->peer()) link_->setPeer(SimLink::makePeer(options_));
  std::string why;
  if (!link_->open(why)) {
    error = QString::fromStdString(why);
    return false;
  }
  std::weak_ptr<bool> alive = alive_;
  // The notifier may run on any thread, so it only posts, and the weak flag lets a late post find
  // the device gone.
  link_->setNotifier([this, alive] {
    if (!post) return;
    post([this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      if (link_->hungUp()) {
        if (!failedReported_ && failed) {
          failedReported_ = true;
          failed();
        }
        return;
      }
      if (readyRead) readyRead();
    });
  });
  // Cleared on each successful open, so a hang-up in the new session is reported again.
  failedReported_ = false;
  return true;
}

void SimPortDevice::close() {
  // Closing a port drops its output lines, which a radio sees as DTR falling.
  if (link_->isOpen() && (dtr_ || rts_)) link_->driveControlLines(false, false);
  dtr_ = rts_ = false;
  if (link_->isOpen()) link_->close();
  input_.clear();
}

bool SimPortDevice::configure(const LineSettings& settings, QString& error) {
  if (!link_->isOpen()) {
    error = "The handle is invalid.";
    return false;
  }
  std::string why;
  if (!link_->configure(settings, why)) {
    error = QString::fromStdString(why);
    return false;
  }
  return true;
}

bool SimPortDevice::setDtr(bool on) {
  if (!link_->isOpen() || link_->hungUp()) return false;
  dtr_ = on;
  link_->driveControlLines(dtr_, rts_);
  return true;
}

bool SimPortDevice::setRts(bool on) {
  if (!link_->isOpen() || link_->hungUp()) return false;
  rts_ = on;
  link_->driveControlLines(dtr_, rts_);
  return true;
}

bool SimPortDevice::readLines(ModemLines& lines) {
  if (!link_->isOpen() || link_->hungUp()) return false;
  lines = link_->lines();
  return true;
}

uint32_t SimPortDevice::takeLineErrors() { return link_->takeLineErrors(); }

qint64 SimPortDevice::read(char* buffer, qint64 max) {
  if (link_->hungUp() || !link_->isOpen()) return -1;
  input_ += link_->takeInput();
  // At most `max` bytes go out; the rest waits for the next call, so 10 buffered with max 4 leaves
  // 6.
  const auto n = static_cast<std::size_t>(std::min<qint64>(max, static_cast<qint64>(input_.size())));
  std::memcpy(buffer, input_.data(), n);
  input_.erase(0, n);
  return static_cast<qint64>(n);
}

bool SimPortDevice::startWrite(const QByteArray& bytes, std::function<void()> done) {
  std::weak_ptr<bool> alive = alive_;
  // The completion posts through the `post` function as it was when the write started.
  auto post = this->post;
  return link_->write(bytes.toStdString(), [post, alive, done = std::move(done)] {
    if (!post) return;
    post([alive, done] {
      if (!alive.expired() && *alive.lock() && done) done();
    });
  });
}

void SimPortDevice::cancelWrites() { link_->cancelWrites(); }

