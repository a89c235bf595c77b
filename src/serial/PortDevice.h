#pragma once
// One serial device as the port layer's worker thread sees it. Two backends stand behind it:
// the real serial port and the simulated wire. Every call is made on the worker thread that
// owns the device.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "LineEvents.h"
#include "LineSettings.h"

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual bool open(QString& error) = 0;
  virtual void close() = 0;
  virtual bool configure(const LineSettings& settings, QString& error) = 0;
  virtual bool setDtr(bool on) = 0;
  virtual bool setRts(bool on) = 0;
  // False when the device cannot report its modem lines (a pseudo-terminal).
  virtual bool readLines(ModemLines& lines) = 0;
  // CE_ flags seen since the last call.
  virtual uint32_t takeLineErrors() = 0;
  // What has arrived, at most max bytes; -1 when the device has failed (hung up).
  virtual qint64 read(char* buffer, qint64 max) = 0;
  // Queues bytes for sending; done() runs on the worker thread when all of them have left.
  // Returns false when the device refuses them outright.
  virtual bool startWrite(const QByteArray& bytes, std::function<void()> done) = 0;
  // Drops bytes still waiting to be sent.
  virtual void cancelWrites() = 0;

  std::function<void()> readyRead;  // input arrived, or something else worth a look
  std::function<void()> failed;     // the device hung up or failed for good
};

// The device behind a port map target: "sim" or "sim:OPTIONS" for the simulated wire of that
// port name, anything else a device path.
std::unique_ptr<PortDevice> MakePortDevice(const std::string& portName, const std::string& target);

// The text for an open that failed, in the manner of the system's own messages.
enum class OpenFailure { NotFound, AccessDenied, Busy, NotSerial };
QString OpenFailureText(OpenFailure why, const QString& path, const QString& ownerGroup);
