// SPDX-License-Identifier: Apache-2.0
#include "PortsAtOnce.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CommPort.h"
#include "LogFile.h"
#include "WaitClock.h"

namespace {
// How often the calling thread looks at the ports; well inside the 100 ms a Cancel may take.
constexpr auto kLookInterval = std::chrono::milliseconds(5);

// One port's thread and what it reports, guarded by the mutex.
struct Slot {
  // The mutex guards every field but `stop` and `thread`. `stop` is atomic so the port's thread
  // can poll it without the lock.
  std::mutex mutex;
  PortProgress progress;
  int steps = 0;
  bool done = false;
  ScanEnd end = ScanEnd::NotFound;
  std::vector<std::string> log;
  std::atomic<bool> stop{false};
  std::thread thread;
};

// The copy of a slot last passed on; a difference from it is what counts as news.
struct Seen {
  PortProgress progress;
  int steps = 0;
  bool done = false;
  ScanEnd end = ScanEnd::NotFound;
};

// Runs on the port's own thread. Progress updates take the lock one at a time. The end, the done
// flag and the captured log lines are stored under one lock, so a look sees all of them or none.
void runPort(Slot& slot, int index, const QString& name, const PortScan& scan) {
  LogCapture capture;
  PortTask task;
  task.index = index;
  task.name = name;
  task.stopped = [&slot] { return slot.stop.load(); };
  task.trying = [&slot](uint32_t rate, uint8_t parity) {
    const std::lock_guard lock(slot.mutex);
    slot.progress.rate = rate;
    slot.progress.parity = parity;
  };
  task.step = [&slot] {
    const std::lock_guard lock(slot.mutex);
    ++slot.steps;
  };
  const ScanEnd end = scan(task);
  const std::lock_guard lock(slot.mutex);
  slot.end = end;
  slot.done = true;
  slot.log = capture.take();
  // A cancelled port shows as NoRadio with its stopped flag set.
  slot.progress.state = end == ScanEnd::Found ? PortScanState::Found : PortScanState::NoRadio;
  slot.progress.stopped = end == ScanEnd::Cancelled;
}

// Window events run only when called on the application's thread; any other thread just sleeps.
void waitALittle() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
  WaitClock::sleepFor(kLookInterval);
}

class AtOnce {
 public:
  // Every port is passed on once at the first look, its name being news.
  AtOnce(const QString& list, const AtOnceLink& link) : link_(link), seen_(list.size()) {
    // Each character of the list is one port digit, so "135" gives COM1, COM3 and COM5.
    for (QChar digit : list) {
      slots_.push_back(std::make_unique<Slot>());
      slots_.back()->progress.port = QString("COM") + digit;
    }
  }

  // The order matters. Every thread is joined before the last look, so the final news of each port
  // is passed on and its log lines are complete before writeLog runs.
  AtOnceResult run(const PortScan& scan) {
    for (std::size_t i = 0; i < slots_.size(); ++i) start(i, scan);
    AtOnceResult result = watch();
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (static_cast<int>(i) != result.winner) stop(i);
    for (auto& slot : slots_)
      if (slot->thread.joinable()) slot->thread.join();
    look();
    writeLog(result);
    return result;
  }

 private:
  // A port whose thread cannot be made ends as one whose receive thread did not start.
  void start(std::size_t i, const PortScan& scan) {
    Slot& slot = *slots_[i];
    const QString name = slot.progress.port;
    // When the thread cannot be started, the slot is marked done with ThreadFailed, and watch
    // returns ThreadFailed on its first look.
    try {
      slot.thread = StartClockThread(
          [&slot, i, name, &scan] { runPort(slot, static_cast<int>(i), name, scan); });
    } catch (const std::system_error&) {
      const std::lock_guard lock(slot.mutex);
      slot.end = ScanEnd::ThreadFailed;
      slot.done = true;
      slot.progress.state = PortScanState::NoRadio;
    }
  }

  // Until the answer is settled, the user cancels or a port's thread cannot receive.
  AtOnceResult watch() {
    for (;;) {
      std::vector<PortScanState> states = look();
      for (const Seen& s : seen_)
        if (s.done && s.end == ScanEnd::ThreadFailed) return {ScanEnd::ThreadFailed, -1};
      const ScanVerdict verdict = JudgeScan(states);
      if (verdict.settled)
        return {verdict.winner >= 0 ? ScanEnd::Found : ScanEnd::NotFound, verdict.winner};
      for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] == PortScanState::Running && ScanMoot(states, i)) stop(i);
      if (link_.cancelled()) return {ScanEnd::Cancelled, -1};
      waitALittle();
    }
  }

  // Takes every port's news, passes it on, and returns the ports' states.
  std::vector<PortScanState> look() {
    std::vector<PortScanState> states;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Seen now;
      {
        Slot& slot = *slots_[i];
        const std::lock_guard lock(slot.mutex);
        now = {slot.progress, slot.steps, slot.done, slot.end};
      }
      Seen& before = seen_[i];
      // One link step is passed on for each step the port counted since the last look; going from
      // 2 to 5 gives three calls.
      for (int n = before.steps; n < now.steps; ++n) link_.step();
      if (!(now.progress == before.progress)) link_.progress(static_cast<int>(i), now.progress);
      before = now;
      // Until a port is done it counts as Running, whatever state its progress holds.
      states.push_back(now.done ? now.progress.state : PortScanState::Running);
    }
    return states;
  }

  // A port seen to have ended needs no telling.
  void stop(std::size_t i) {
    Slot& slot = *slots_[i];
    // The exchange makes the link's stop happen at most once per port.
    if (seen_[i].done || slot.stop.exchange(true)) return;
    link_.stop(static_cast<int>(i));
  }

  void writeLog(const AtOnceResult& result) {
    // Logs go up to and including the winner; with winner 1 that is ports 0 and 1, and with no
    // winner it is every port.
    const std::size_t last = result.winner >= 0 ? result.winner + 1 : slots_.size();
    for (std::size_t i = 0; i < last; ++i)
      for (const std::string& line : slots_[i]->log) WriteLogFile(line, true);
  }

  const AtOnceLink& link_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Seen> seen_;
};
}  // namespace

AtOnceResult RunPortsAtOnce(const QString& list, const PortScan& scan, const AtOnceLink& link) {
  return AtOnce(list, link).run(scan);
}

ScanEnd ScanPortsAtOnce(CommPort& into, const QString& list, int dataBits,
                        const DiscoveryInputs& inputs, const DiscoveryLink& link,
                        FoundRadio& found) {
  std::vector<std::unique_ptr<CommPort>> ports;
  // One port object and one FoundRadio per list character, indexed by the task's index, so each
  // thread touches only its own.
  for (qsizetype i = 0; i < list.size(); ++i) ports.push_back(std::make_unique<CommPort>());
  std::vector<FoundRadio> radios(ports.size());
  std::atomic<bool> unreadable{false};
  const PortScan scan = [&](const PortTask& task) {
    DiscoveryLink own;
    own.cancelled = task.stopped;
    own.step = task.step;
    own.attempting = task.trying;
    // Set from any port's thread, hence atomic; it is reported once, after every thread has been
    // joined.
    own.settingsUnreadable = [&unreadable] { unreadable = true; };
    return ScanPortRates(*ports[task.index], task.name, dataBits, inputs, own, radios[task.index]);
  };
  AtOnceLink atOnce;
  atOnce.cancelled = link.cancelled;
  atOnce.step = link.step;
  atOnce.progress = link.portProgress;
  // Cancelling the port's reads ends a wait it is in, so its thread sees `stopped` sooner.
  atOnce.stop = [&ports](int i) { ports[i]->cancelReads(); };
  const AtOnceResult result = RunPortsAtOnce(list, scan, atOnce);
  if (unreadable) link.settingsUnreadable();
  for (std::size_t i = 0; i < ports.size(); ++i)
    if (static_cast<int>(i) != result.winner) ports[i]->close();
  if (result.end != ScanEnd::Found) return result.end;
  // The winner's port moves to `into` open and as it stands.
  into.takeOver(*ports[result.winner]);
  found = radios[result.winner];
  return ScanEnd::Found;
}
