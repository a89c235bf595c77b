#pragma once
#include <QSerialPort>
#include <vector>

#include "PortDevice.h"

// The real serial port. Qt's port does not notice a hung-up device by itself (it keeps
// reporting read errors at full CPU), so the first read or resource error is taken as the
// hang-up it is.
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
  uint32_t takeLineErrors() override;
  qint64 read(char* buffer, qint64 max) override;
  bool startWrite(const QByteArray& bytes, std::function<void()> done) override;
  void cancelWrites() override;

 private:
  void onBytesWritten();
  QString path_;
  QSerialPort port_;
  bool failed_ = false;
  std::vector<std::function<void()>> pendingDone_;
  bool haveCounts_ = false;
  int lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBreak_ = 0, lastBufOverrun_ = 0;
};
