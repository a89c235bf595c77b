// SPDX-License-Identifier: Apache-2.0
#include "PortWorker.h"

#include <QTimer>
#include <atomic>

#include "ReceiveRing.h"
#include "WaitClock.h"

namespace {
constexpr qint64 kReadChunk = 4096;
const char* const kBadParameter = "The parameter is incorrect.";
const char* const kNotSupported = "The request is not supported.";

// Win32 control-mode values of fDtrControl and fRtsControl.
constexpr uint8_t kControlDisable = 0, kControlHandshake = 2, kRtsControlToggle = 3;
}  // namespace

void WriteJob::settle(Outcome outcome) {
  std::lock_guard lock(mutex_);
  if (outcome_ != Outcome::Pending) return;
  outcome_ = outcome;
  settled_.notifyAll();
}

WriteJob::Outcome WriteJob::outcome() {
  std::lock_guard lock(mutex_);
  return outcome_;
}

WriteJob::Outcome WriteJob::waitFor(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  settled_.waitFor(lock, time, [this] { return outcome_ != Outcome::Pending; });
  return outcome_;
}

std::string OverrunReportLine(uint64_t droppedBytes) {
  return "Receive buffer full: received bytes dropped (" + std::to_string(droppedBytes) +
         (droppedBytes == 1 ? " byte)" : " bytes)");
}

// Lets the device reach the worker from any thread. A device may notify many times before the
// worker looks; one look serves them all. Functions posted for a device that has been closed
// meanwhile are dropped, as they would touch a device that is gone.
struct PortWorker::Mailbox : std::enable_shared_from_this<Mailbox> {
  std::mutex mutex;
  PortWorker* worker = nullptr;
  unsigned generation = 0;  // of the open device; 0 when none is open
  bool servicePosted = false;

  void postService() {
    std::lock_guard lock(mutex);
    if (!worker || generation == 0 || servicePosted) return;
    servicePosted = true;
    worker->handOff()->post([box = shared_from_this(), hold = WaitClockHold()] {
      PortWorker* w = nullptr;
      {
        std::lock_guard inner(box->mutex);
        box->servicePosted = false;
        w = box->worker;
      }
      if (w) w->service();
    });
  }

  void post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    if (!worker || generation == 0) return;
    worker->handOff()->post([box = shared_from_this(), fn = std::move(fn), posted = generation,
                             hold = WaitClockHold()] {
      if (box->current(posted)) fn();
    });
  }

  bool current(unsigned posted) {
    std::lock_guard lock(mutex);
    return generation == posted;
  }
};

PortWorker::PortWorker(WorkerReports reports, ReceiveRing& ring)
    : reports_(std::move(reports)),
      ring_(&ring),
      mailbox_(std::make_shared<Mailbox>()),
      handOff_(new ThreadHandOff(this)) {
  mailbox_->worker = this;
  overrunTimer_ = new QTimer(this);
  overrunTimer_->setSingleShot(true);
  QObject::connect(overrunTimer_, &QTimer::timeout, this, [this] { reportOverrun(); });
}

PortWorker::~PortWorker() {
  // The worker's thread has ended (or never ran); what it did is ordered before this.
  handOff_->joined();
  std::lock_guard lock(mailbox_->mutex);
  mailbox_->worker = nullptr;
  mailbox_->generation = 0;
}

bool PortWorker::openDevice(std::unique_ptr<PortDevice> device, QString& error,
                            bool& threadFailed) {
  static std::atomic<unsigned> generations{0};
  device_ = std::move(device);
  {
    std::lock_guard lock(mailbox_->mutex);
    unsigned generation = ++generations;
    mailbox_->generation = generation == 0 ? ++generations : generation;
  }
  device_->notify = [box = mailbox_] { box->postService(); };
  device_->runOnPortThread = [box = mailbox_](std::function<void()> fn) {
    box->post(std::move(fn));
  };
  if (!device_->open(error)) {
    closeDevice();
    return false;
  }
  applied_ = CommSettingsRecord{};
  DefaultCommSettings(applied_);
  QString ignored;
  device_->configure(LineSettingsFrom(applied_), ignored);
  linesWatched_ = device_->watchLines() && device_->readLineState(lines_, counts_);
  threadFailed = device_->watcherFailed();
  if (threadFailed) {
    closeDevice();
    return false;
  }
  return true;
}

void PortWorker::closeDevice() {
  {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->generation = 0;
  }
  receiving_ = false;
  linesWatched_ = false;
  failWrites();
  if (device_) device_->close();
  device_.reset();
}

bool PortWorker::applySettings(const CommSettingsRecord& dcb, QString& error) {
  if (!device_ || !device_->configure(LineSettingsFrom(dcb), error)) return false;
  applied_ = dcb;
  // As on Windows, the control modes take effect with the settings. A line that cannot be
  // driven (a pseudo-terminal) does not make the settings fail.
  device_->setDtr(dcb.fDtrControl != kControlDisable);
  device_->setRts(dcb.fRtsControl == kRtsControlToggle ? writing_ != nullptr
                                                       : dcb.fRtsControl != kControlDisable);
  pumpWrites();  // flow control may have been switched off
  return true;
}

bool PortWorker::driveDtr(bool on, QString& error) {
  if (!device_) return false;
  if (applied_.fDtrControl == kControlHandshake) {
    error = kBadParameter;
    return false;
  }
  if (device_->setDtr(on)) return true;
  error = kNotSupported;
  return false;
}

bool PortWorker::driveRts(bool on, QString& error) {
  if (!device_) return false;
  if (applied_.fRtsControl == kControlHandshake || applied_.fRtsControl == kRtsControlToggle) {
    error = kBadParameter;
    return false;
  }
  if (device_->setRts(on)) return true;
  error = kNotSupported;
  return false;
}

bool PortWorker::readModemLines(ModemLines& lines) { return device_ && device_->readLines(lines); }

void PortWorker::startReceiving() {
  if (!device_) return;
  receiving_ = true;
  // The first reading of the lines is reported for the indicators only.
  if (linesWatched_ && device_->readLineState(lines_, counts_)) reports_.lineEvent(0, lines_, true);
  service();
}

void PortWorker::stopReceiving() { receiving_ = false; }

// The device had something to say: line changes first, so that input is judged by the DSR
// state it arrived under, then line errors, input and waiting writes.
void PortWorker::service() {
  if (!device_) return;
  checkLines();
  if (!device_) return;
  if (receiving_) {
    reportLineErrors();
    drain();
  }
  pumpWrites();
}

void PortWorker::checkLines() {
  if (!linesWatched_) return;
  ModemLines now;
  LineCounts counts;
  if (!device_->readLineState(now, counts)) {
    lineStatusFailed();
    return;
  }
  const LineCounts changes{counts.cts - counts_.cts, counts.dsr - counts_.dsr,
                           counts.dcd - counts_.dcd};
  const std::vector<LineStep> steps = ReplayLineChanges(lines_, changes, now);
  lines_ = now;
  counts_ = counts;
  if (!receiving_) return;
  for (const LineStep& step : steps) reports_.lineEvent(step.mask, step.lines, false);
}

void PortWorker::lineStatusFailed() {
  linesWatched_ = false;
  if (!receiving_) return;
  char probe[1];
  if (device_->read(probe, 0) < 0) {
    readFailed();  // a hang-up fails both: report it once, as the failed read it is
    return;
  }
  reports_.message(QT_TRANSLATE_NOOP("Messages", "Error reading comm port status."),
                   QT_TRANSLATE_NOOP("Messages", "Comm Port Status Problem"));
  stopReceiving();
}

void PortWorker::reportLineErrors() {
  if (uint32_t errors = device_->takeLineErrors()) reports_.lineErrors(errors);
}

void PortWorker::drain() {
  char chunk[kReadChunk];
  for (;;) {
    ring_->idle.store(0);
    const qint64 n = device_->read(chunk, kReadChunk);
    if (n < 0) {
      readFailed();
      return;
    }
    if (n == 0) break;
    if (inputDiscarded()) continue;
    const std::size_t stored =
        ring_->push(reinterpret_cast<const uint8_t*>(chunk), static_cast<std::size_t>(n));
    noteOverrun(static_cast<uint64_t>(n) - stored);
  }
  ring_->idle.store(1);
}

bool PortWorker::inputDiscarded() const {
  return applied_.fDsrSensitivity && linesWatched_ && !lines_.dsr;
}

// A device that cannot report its lines never holds output: nothing would release it.
bool PortWorker::outputHeld() const {
  if (!linesWatched_) return false;
  return (applied_.fOutxCtsFlow && !lines_.cts) || (applied_.fOutxDsrFlow && !lines_.dsr);
}

void PortWorker::queueWrite(const std::shared_ptr<WriteJob>& job) {
  if (!device_) {
    job->settle(WriteJob::Outcome::Refused);
    return;
  }
  if (job->bytes.isEmpty()) {
    job->settle(WriteJob::Outcome::Sent);
    return;
  }
  writes_.push_back(job);
  checkLines();  // the flow decision needs the lines as they are now
  if (device_) pumpWrites();
}

void PortWorker::pumpWrites() {
  while (device_ && !writing_ && !writes_.empty() && !outputHeld()) {
    std::shared_ptr<WriteJob> job = writes_.front();
    writes_.pop_front();
    if (job->outcome() != WriteJob::Outcome::Pending) continue;  // its writer gave up
    writing_ = job;
    if (applied_.fRtsControl == kRtsControlToggle) device_->setRts(true);
    if (!device_->startWrite(job->bytes, [this, job] { writeDone(job); })) {
      job->settle(WriteJob::Outcome::Refused);
      endWrite();
    }
  }
}

// The writer hears of it only after RTS has dropped in toggle mode: the line is as the write
// leaves it.
void PortWorker::writeDone(const std::shared_ptr<WriteJob>& job) {
  if (writing_ != job) return;
  endWrite();
  job->settle(WriteJob::Outcome::Sent);
  pumpWrites();
}

void PortWorker::endWrite() {
  writing_.reset();
  if (device_ && applied_.fRtsControl == kRtsControlToggle && writes_.empty())
    device_->setRts(false);
}

void PortWorker::abandonWrite(const std::shared_ptr<WriteJob>& job) {
  if (writing_ == job) {
    if (device_) device_->cancelWrites();
    endWrite();
    pumpWrites();
  }
  std::erase(writes_, job);
}

void PortWorker::handOver(WorkerReports reports, ReceiveRing& ring) {
  reports_ = std::move(reports);
  ring.reset();
  while (!ring_->empty()) {
    ring.push(ring_->front());
    ring_->advanceRead();
  }
  ring.idle.store(ring_->idle.load());
  ring_ = &ring;
  // The new owner's indicators know nothing of the lines yet: the first reading went to the
  // old owner, and a line that has not changed since is reported to nobody else.
  if (receiving_ && linesWatched_) reports_.lineEvent(0, lines_, true);
}

void PortWorker::failWrites() {
  if (writing_) writing_->settle(WriteJob::Outcome::Failed);
  writing_.reset();
  for (auto& job : writes_) job->settle(WriteJob::Outcome::Failed);
  writes_.clear();
}

void PortWorker::readFailed() {
  reports_.message(QT_TRANSLATE_NOOP("Messages", "Error reading comm port data."),
                   QT_TRANSLATE_NOOP("Messages", "Comm Port Read Problem"));
  closeDevice();
  reports_.closedItself();
}

void PortWorker::noteOverrun(uint64_t refused) {
  if (refused == 0) return;
  unreportedOverrun_ += refused;
  const bool reportedLately =
      lastOverrunReport_.isValid() && lastOverrunReport_.elapsed() < kOverrunReportIntervalMs;
  if (!reportedLately)
    reportOverrun();
  else if (!overrunTimer_->isActive())
    overrunTimer_->start(static_cast<int>(kOverrunReportIntervalMs - lastOverrunReport_.elapsed()));
}

void PortWorker::reportOverrun() {
  if (unreportedOverrun_ == 0) return;
  reports_.log(OverrunReportLine(unreportedOverrun_));
  unreportedOverrun_ = 0;
  lastOverrunReport_.restart();
}
