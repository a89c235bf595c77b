#pragma once
#include <memory>

#include "PortDevice.h"
#include "SimLink.h"

// The simulated port: the program's end of a SimLink. The link's notifications arrive on any
// thread and are handed to the worker through `post`.
class SimPortDevice : public PortDevice {
 public:
  SimPortDevice(const std::string& portName, const std::string& options);
  ~SimPortDevice() override;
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

  // Runs a function on the worker thread (set by the worker).
  std::function<void(std::function<void()>)> post;

 private:
  std::shared_ptr<SimLink> link_;
  std::string options_;
  std::string input_;
  bool dtr_ = false;
  bool rts_ = false;
  bool failedReported_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
