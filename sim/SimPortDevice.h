// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulated port: the program's end of a SimLink, as a device of the port layer. The
// link's notifications arrive on any thread and are passed on through `notify`; the port
// layer carries out flow control and line semantics for it as for a real port.
#include <memory>
#include <string>

#include "PortDevice.h"
#include "SimLink.h"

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
  bool readLineState(ModemLines& lines, LineCounts& counts) override;
  bool watchLines() override;
  bool watcherFailed() const override;
  uint32_t takeLineErrors() override;
  qint64 read(char* buffer, qint64 max) override;
  bool startWrite(const QByteArray& bytes, std::function<void()> done) override;
  void cancelWrites() override;

 private:
  bool usable() const;
  std::shared_ptr<SimLink> link_;
  std::string options_;
  std::string input_;
  // This device opened the link: one whose open was refused (the port held by another) must
  // not close the holder's link.
  bool opened_ = false;
  bool linesReadable_ = true;  // false: no modem lines, as on a pseudo-terminal
  bool dtr_ = false;
  bool rts_ = false;
};

// Lets the port map's "sim" and "sim:OPTIONS" targets open simulated ports. Called once by the
// program's main() and by the test and benchmark mains.
void RegisterSimulatedPorts();
