// SPDX-License-Identifier: Apache-2.0
#include "SimPortDevice.h"

#include <algorithm>
#include <cstring>

#include "SimRadioOptions.h"

SimPortDevice::SimPortDevice(const std::string& portName, const std::string& options)
    : link_(SimLink::forPort(portName)), options_(options) {
  SimRadioOptions parsed;
  std::string error;
  if (ParseSimRadioOptions(options, parsed, error)) linesReadable_ = parsed.portLines;
}

SimPortDevice::~SimPortDevice() { close(); }

bool SimPortDevice::usable() const { return link_->isOpen() && !link_->hungUp(); }

bool SimPortDevice::open(QString& error) {
  if (!link_->peer()) link_->setPeer(SimLink::makePeer(options_));
  std::string why;
  if (!link_->open(why)) {
    error = QString::fromStdString(why);
    return false;
  }
  opened_ = true;
  link_->setNotifier([notify = notify] {
    if (notify) notify();
  });
  return true;
}

void SimPortDevice::close() {
  if (!opened_) return;
  opened_ = false;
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
  if (!usable()) return false;
  dtr_ = on;
  link_->driveControlLines(dtr_, rts_);
  return true;
}

bool SimPortDevice::setRts(bool on) {
  if (!usable()) return false;
  rts_ = on;
  link_->driveControlLines(dtr_, rts_);
  return true;
}

bool SimPortDevice::readLines(ModemLines& lines) {
  if (!usable() || !linesReadable_) return false;
  lines = link_->lines();
  return true;
}

bool SimPortDevice::readLineState(ModemLines& lines, LineCounts& counts) {
  if (!usable() || !linesReadable_) return false;
  link_->readLineState(lines, counts);
  return true;
}

// The link notifies on every line change already; a watcher thread is only pretended, so a
// test can have its start fail.
bool SimPortDevice::watchLines() { return usable() && linesReadable_ && !watcherFailed(); }

bool SimPortDevice::watcherFailed() const { return link_->lineWatcherFails(); }

uint32_t SimPortDevice::takeLineErrors() { return link_->takeLineErrors(); }

qint64 SimPortDevice::read(char* buffer, qint64 max) {
  if (!usable()) return -1;
  input_ += link_->takeInput();
  const auto n =
      static_cast<std::size_t>(std::min<qint64>(max, static_cast<qint64>(input_.size())));
  std::memcpy(buffer, input_.data(), n);
  input_.erase(0, n);
  return static_cast<qint64>(n);
}

// The link may report a write done on any thread (a stalled write is released by the test's
// thread), so the port layer hears of it on its own thread.
bool SimPortDevice::startWrite(const QByteArray& bytes, std::function<void()> done) {
  return link_->write(bytes.toStdString(), [run = runOnPortThread, done = std::move(done)] {
    if (run) run(done);
  });
}

void SimPortDevice::cancelWrites() { link_->cancelWrites(); }

void RegisterSimulatedPorts() {
  RegisterPortBackend(
      [](const std::string& portName, const std::string& target) -> std::unique_ptr<PortDevice> {
        return std::make_unique<SimPortDevice>(portName, target.size() > 4 ? target.substr(4) : "");
      });
}
