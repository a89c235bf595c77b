// SPDX-License-Identifier: Apache-2.0
#pragma once
// One serial device as the port layer's worker thread sees it. Two backends stand behind it:
// the real serial port and the simulated wire. Every call is made on the worker thread that
// owns the device. A device does no flow control of its own: the port layer carries out the
// flow and line-control settings the same way for every device.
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
  // Rate and character format; the flow-control fields of the settings are not the device's.
  virtual bool configure(const LineSettings& settings, QString& error) = 0;
  // False when the line could not be driven (a pseudo-terminal has no DTR or RTS).
  virtual bool setDtr(bool on) = 0;
  virtual bool setRts(bool on) = 0;
  // The modem lines now; false when the device cannot report them (a pseudo-terminal).
  virtual bool readLines(ModemLines& lines) = 0;
  // The lines and the running totals of their transitions, read so that the two agree; false
  // when the device cannot count them.
  virtual bool readLineState(ModemLines& lines, LineCounts& counts) = 0;
  // Starts watching the modem lines: `notify` is called whenever one changes, however briefly.
  // False when the device has no lines to watch; it is then not watched at all.
  virtual bool watchLines() = 0;
  // watchLines() could not start the thread that watches the lines (the system is out of
  // threads or memory): the port is not to be used.
  virtual bool watcherFailed() const { return false; }
  // CE_ flags seen since the last call.
  virtual uint32_t takeLineErrors() = 0;
  // What has arrived, at most max bytes; -1 when the device has failed (hung up).
  virtual qint64 read(char* buffer, qint64 max) = 0;
  // Queues bytes for sending; done() runs on the worker thread when all of them have left the
  // device (its driver's output queue is empty). Returns false when the device refuses them.
  virtual bool startWrite(const QByteArray& bytes, std::function<void()> done) = 0;
  // Drops bytes still waiting to be sent.
  virtual void cancelWrites() = 0;

  // Set by the port layer before open(). The device calls it from any thread whenever input
  // arrived, a line or an error counter changed or the device failed; the port layer then
  // looks at the device on its own thread.
  std::function<void()> notify;
  // Set by the port layer before open(): runs a function on the port's thread later. Callable
  // from any thread; a function still waiting when the port closes is dropped.
  std::function<void(std::function<void()>)> runOnPortThread;
};

// Makes the device for a port name and the target the port map gives it.
using PortBackend = std::function<std::unique_ptr<PortDevice>(const std::string& portName,
                                                              const std::string& target)>;

// The backend for the targets "sim" and "sim:OPTIONS" (the simulated port lives outside this
// layer). Without one such a target fails to open as a missing port would; nullptr removes it.
void RegisterPortBackend(PortBackend backend);

// The device behind a port map target: the registered backend for "sim" or "sim:OPTIONS", a
// real serial port for a device path; nullptr when no backend can serve the target.
std::unique_ptr<PortDevice> MakePortDevice(const std::string& portName, const std::string& target);

// The text for an open that failed, in the manner of the system's own messages.
enum class OpenFailure { NotFound, AccessDenied, Busy, NotSerial };
// `detail` is the group owning the device for AccessDenied, the program holding it for Busy.
QString OpenFailureText(OpenFailure why, const QString& path, const QString& detail);
// The program that has the device open ("minicom (process 4711)"), as far as /proc tells;
// empty when it cannot be told (another user's processes are not readable).
QString PortHolder(const QString& path);
