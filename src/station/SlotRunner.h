// SPDX-License-Identifier: Apache-2.0
#pragma once
// One slot of a station on a thread of its own: it watches the slot's port for a radio, runs
// the unit's work when one is seen (found, read, written, stored, read again and compared), then
// waits for the radio to go, and again. What it sees goes out through SlotEvents, called on its
// thread; the station posts them on to its own.
//
// A radio is seen when DSR or CTS rises on the idle port; a port that cannot report its lines (a
// pseudo-terminal), or whose lines never came up on this slot (a three-wire cable), is probed
// instead, every few seconds: the wake-up at one rate, and when a radio answered "z>", which
// leaves configuration mode without storing. Lines up with no radio answering the search (one
// still booting) are tried again while they stay up, each pause twice the one before. The probes
// alternate between the rate the slot last found a radio at (the factory rate at first) and the
// factory rate, with one other rate of the scan's list between each two, so a radio at either rate
// is seen within about 5 s and at any rate within one turn of the list. A radio in data mode passes
// the wake-up's escape text on to its partner radio as data.
//
// Whether the radio is still there is the slot's SlotPresence: a line going off (as the line
// reports give it), the adapter unplugged or an exchange left unanswered, during the unit's
// work as after it. Gone during the work cuts the port's waits at once: nothing more is sent
// and the unit fails with 74. A probed slot asks the radio's serial number at each probe after
// the unit: another number is another radio, served as a new unit.
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "HistoryWriter.h"
#include "JobHistory.h"
#include "Preferences.h"
#include "RadioJob.h"
#include "RunInputs.h"
#include "ScanChoices.h"
#include "SlotList.h"
#include "SlotPresence.h"
#include "Station.h"
#include "UnitRecord.h"
#include "UnitRegistry.h"
#include "WaitClock.h"

class CommPort;

// What every slot's work shares; it outlives the slots' threads.
struct StationWork {
  RunInputs inputs;
  ScanChoices scan;
  Preferences prefs;
  bool again = false;
  bool anyModel = false;
  UnitRegistry registry;
  UnitRecord* record = nullptr;  // none: nothing is kept
  std::atomic<bool> stopping{false};
  // The unit history every slot records in, and whether a write or lookup failed: then no new
  // unit starts.
  std::unique_ptr<HistoryWriter> history;
  RunContext historyContext;  // named by the report too, with or without a history
  std::atomic<bool> historyFailed{false};
};

struct SlotEvents {
  std::function<void(SlotState state, int step, int steps)> state;
  std::function<void(const QString& serialNumber, int model)> identified;
  // The port cannot be used, and why (the state is Unusable then).
  std::function<void(const QString& problem)> unusable;
  std::function<void(const UnitReport& unit)> reported;
  std::function<void(const QString& text)> notice;
  // The record could not take a unit (why, naming the file): no new unit starts anywhere.
  std::function<void(const QString& why)> recordFailed;
  // The thread is about to end (the station stops).
  std::function<void()> ended;
};

class SlotRunner {
 public:
  static constexpr std::chrono::milliseconds kRetryWait{5000};  // a port that did not open
  static constexpr std::chrono::milliseconds kProbePause{500};
  // A port that reports its lines but never raised them is probed less often: a radio behind
  // it (a three-wire cable) is rare, and its probes poll for the lines coming up.
  static constexpr std::chrono::milliseconds kUnraisedProbePause{10000};
  static constexpr std::chrono::milliseconds kGoneProbeWait{2000};
  // How long a port stays closed before a probe reopens it: the wake-up's DTR pulse.
  static constexpr std::chrono::milliseconds kResetGap{250};
  static constexpr uint32_t kFactoryRate = 9600;
  // The pauses between searches while the lines stay up and no radio answers.
  static constexpr std::chrono::milliseconds kBootPauseFirst{1000};
  static constexpr std::chrono::milliseconds kBootPauseMost{16000};

  // A port of the map opens as the map says; an adapter's slot opens its node.
  SlotRunner(int index, const Slot& slot, StationWork& work, SlotEvents events);
  ~SlotRunner();
  SlotRunner(const SlotRunner&) = delete;
  SlotRunner& operator=(const SlotRunner&) = delete;

  // False when the system could not start the thread.
  bool start();
  // The slot's adapter came (at slot.device; a radio may be behind it: it is looked for at
  // once), or went.
  void plugged(const Slot& slot);
  void unplugged();
  // Something changed that the thread waits for (a stop, the lines).
  void wake();
  void join();

 private:
  enum class UnitEnd { Reported, NoRadio, Unrecorded };
  void run();
  bool awaitRadio();
  bool awaitLines(CommPort& port);
  bool awaitProbeAnswer(CommPort& port, bool watchLines);
  void awaitGone();
  void awaitLinesDown(CommPort& port);
  UnitEnd runUnit();
  void refuseClash(RadioReport& report);
  void nameTrouble(RadioReport& report);
  void refuseOtherModel(RadioReport& report);
  JobRecording historyRecording();
  void planFromHistory(RadioJob& job, bool& provisioning);
  bool openPort(CommPort& port);
  bool openDevice(CommPort& port);
  bool openIdle(CommPort& port);
  bool probe(CommPort& port, uint32_t rate, uint8_t parity, int dataBits,
             QString* serialNumber = nullptr, const std::function<bool()>& cancelled = {});
  bool linesUp(CommPort& port, bool& readable);
  int watchLines(CommPort& port);
  uint32_t nextOtherRate();
  // Waits until woken or the time is up; true when woken.
  bool sleep(std::chrono::milliseconds time);
  bool leaving() const;
  bool present() const;
  QString device() const;
  QString adapterId() const;

  const int index_;
  const QString name_;
  const QString mapTarget_;  // what the port map names for a port of the map
  StationWork& work_;
  SlotEvents events_;
  std::thread thread_;

  mutable std::mutex mutex_;
  WaitCondition changed_;
  bool woken_ = false;
  bool present_;
  bool lookNow_ = false;  // an adapter was plugged in: probe at once, whatever its lines say
  QString device_;        // an adapter's node; empty for a port of the map
  QString adapterId_;
  QString portTrouble_;  // the unit's port's last message, from the port layer's threads

  // The slot's own (its thread's) memory of the last radio.
  uint32_t lastRate_ = kFactoryRate;
  uint8_t lastParity_ = 0;
  int lastDataBits_ = 8;
  std::size_t nextOther_ = 0;
  QString lastProblem_;     // named once; again only when the reason changes
  bool linesSeen_ = false;  // DSR or CTS was on at some time: the port's lines are wired
  QString unitSerial_;      // the last unit's serial number, for the probes after it
  std::chrono::milliseconds bootPause_{0};

  SlotPresence presence_;
  std::atomic<bool> linesRose_{false};  // a probe on a port with lines ends when they come up
};
