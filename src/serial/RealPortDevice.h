// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <QSerialPort>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "PortDevice.h"
#include "WaitClock.h"

// The real serial port. Qt's port does not notice a hung-up device by itself (it keeps
// reporting read errors at full CPU), so the first read or resource error is taken as the
// hang-up it is. The port always runs without flow control of its own, so RTS stays the
// program's to drive.
class RealPortDevice : public PortDevice {
 public:
  explicit RealPortDevice(const QString& path);
  ~RealPortDevice() override;
  bool open(QString& error) override;
  void close() override;
  bool configure(const LineSettings& settings, QString& error) override;
  bool setDtr(bool on) override;
  bool setRts(bool on) override;
  bool readLines(ModemLines& lines) override;
  bool readLineState(ModemLines& lines, LineCounts& counts) override;
  bool watchLines() override;
  bool watcherFailed() const override { return watcherFailed_; }
  uint32_t takeLineErrors() override;
  qint64 read(char* buffer, qint64 max) override;
  bool startWrite(const QByteArray& bytes, std::function<void()> done) override;
  void cancelWrites() override;

 private:
  int fd() const;
  void onBytesWritten();
  void checkOutputQueue();
  void finishWrites();
  void letOutputOut();
  void stopWatching();
  void watch();
  void notifyPortLayer();

  QString path_;
  QSerialPort port_;
  bool failed_ = false;
  std::vector<std::function<void()>> pendingDone_;
  WaitClock::time_point lastSent_;  // when the driver last took a whole write
  // Waits while the driver still holds written bytes; runs only while a write is pending.
  QTimer outputQueueTimer_;
  bool haveCounts_ = false;
  int lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBreak_ = 0, lastBufOverrun_ = 0;
  // The line watcher waits in the kernel for a modem-line change (no polling).
  std::thread watcher_;
  std::atomic<bool> stopWatcher_{false};
  std::atomic<bool> watcherEnded_{false};
  bool watcherFailed_ = false;
};
