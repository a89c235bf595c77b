// SPDX-License-Identifier: Apache-2.0
#pragma once
// The worker of one open port. It owns the device, runs on the port's own thread (which is
// the receive thread while receiving) and carries out the Win32 meaning of the line settings,
// the same way for every device: writes wait while CTS (fOutxCtsFlow) or DSR (fOutxDsrFlow) is
// off, input is discarded while DSR is off (fDsrSensitivity), DTR and RTS follow their control
// modes, and modem-line events come from the device's transition counts, so that a short pulse
// is reported as the off and on it was. Nothing here polls: the worker acts when the device
// notifies it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "CommSettings.h"
#include "LineEvents.h"
#include "PortDevice.h"
#include "ReceiveRing.h"
#include "ThreadHandOff.h"
#include "WaitClock.h"

class QTimer;

// How the worker's reports leave it. Each is called on the worker thread and must hand its work
// on without waiting (the worker never waits for the user-interface thread).
struct WorkerReports {
  std::function<void(unsigned mask, ModemLines lines, bool initial)> lineEvent;
  std::function<void(uint32_t ceFlags)> lineErrors;
  std::function<void(const std::string& line)> log;
  std::function<void(const QString& text, const QString& caption)> message;
  // The device failed and was closed by the worker itself.
  std::function<void()> closedItself;
};

// One write, settled once: by the worker when it has been sent or refused, or by the writer
// when it gave up waiting.
class WriteJob {
 public:
  enum class Outcome { Pending, Sent, Refused, Failed };
  explicit WriteJob(QByteArray bytes) : bytes(std::move(bytes)) {}
  const QByteArray bytes;
  void settle(Outcome outcome);
  Outcome outcome();
  Outcome waitFor(std::chrono::milliseconds time);

 private:
  std::mutex mutex_;
  WaitCondition settled_;
  Outcome outcome_ = Outcome::Pending;
};

// The receive-buffer overflow report, at most once a second, with the bytes dropped since the
// previous report.
inline constexpr int kOverrunReportIntervalMs = 1000;
std::string OverrunReportLine(uint64_t droppedBytes);

class PortWorker : public QObject {
 public:
  // Received bytes go into `ring`, which outlives the worker.
  PortWorker(WorkerReports reports, ReceiveRing& ring);
  ~PortWorker() override;

  // Work for the worker's thread, from any thread (lives on that thread with the worker).
  ThreadHandOff* handOff() const { return handOff_; }

  // Everything below runs on the worker thread.
  // threadFailed: the device's line watcher could not be started; the device is closed again.
  bool openDevice(std::unique_ptr<PortDevice> device, QString& error, bool& threadFailed);
  void closeDevice();
  bool hasDevice() const { return device_ != nullptr; }
  bool applySettings(const CommSettingsRecord& dcb, QString& error);
  const CommSettingsRecord& settings() const { return applied_; }
  // EscapeCommFunction's SETDTR/CLRDTR and SETRTS/CLRRTS; refused while the line's control
  // mode gives it to the driver (handshake, toggle) or when the device cannot drive it.
  bool driveDtr(bool on, QString& error);
  bool driveRts(bool on, QString& error);
  bool readModemLines(ModemLines& lines);
  void startReceiving();
  void stopReceiving();
  bool receiving() const { return receiving_; }
  void queueWrite(const std::shared_ptr<WriteJob>& job);
  // The writer gave up on the job: it must not go out later.
  void abandonWrite(const std::shared_ptr<WriteJob>& job);
  // Another owner takes the open device over: its reports and its ring from now on, with the
  // bytes still pending in the old ring moved there first. The old ring's reader has stopped.
  // A receiving worker reports the lines as they stand to the new owner, as a first reading.
  void handOver(WorkerReports reports, ReceiveRing& ring);

 private:
  struct Mailbox;
  void service();
  void checkLines();
  void lineStatusFailed();
  void reportLineErrors();
  void drain();
  bool inputDiscarded() const;
  bool outputHeld() const;
  void pumpWrites();
  void writeDone(const std::shared_ptr<WriteJob>& job);
  void endWrite();
  void failWrites();
  void readFailed();
  void noteOverrun(uint64_t refused);
  void reportOverrun();

  WorkerReports reports_;
  ReceiveRing* ring_;
  std::shared_ptr<Mailbox> mailbox_;
  std::unique_ptr<PortDevice> device_;
  CommSettingsRecord applied_;
  bool receiving_ = false;
  bool linesWatched_ = false;  // the device reports its modem lines
  ModemLines lines_;
  LineCounts counts_;
  std::deque<std::shared_ptr<WriteJob>> writes_;
  std::shared_ptr<WriteJob> writing_;
  uint64_t unreportedOverrun_ = 0;
  QElapsedTimer lastOverrunReport_;
  QTimer* overrunTimer_ = nullptr;
  ThreadHandOff* handOff_;  // a child: it moves to the worker's thread with it
};
