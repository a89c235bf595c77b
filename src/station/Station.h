// SPDX-License-Identifier: Apache-2.0
#pragma once
// A station: radios plugged in one after another on its slots, each found, read, written
// (the profile plus its unit's CSV row), stored, read again and compared, then reported PASS
// or FAIL; then the slot waits for the radio to go. qlwizard-cli's `station` command and the
// window's station view both drive this one class; neither decides anything of its own.
//
// It lives on the thread that made it (the user-interface thread, or the CLI's main thread),
// which must run an event loop: the hotplug watch, the slots' probes and the units' ends arrive
// there as signals. Each unit's work runs on a thread of its own.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HistoryDestination.h"
#include "SlotList.h"
#include "UnitReport.h"

class HotplugWatch;
class ReportFile;
class SlotRunner;
class ThreadHandOff;
class UnitRecord;
struct SlotEvents;
struct StationWork;
struct UsbAdapter;

// What a slot is doing, for a tile or a terminal line.
enum class SlotState {
  Waiting,  // no radio seen: watching the lines, probing now and then
  Found,    // a radio answered; its serial number is known once it is read
  Reading,
  Writing,  // step of steps
  Storing,
  Verifying,
  Done,     // the unit's report is in `last`; waiting for the radio to go
  Unusable  // the slot's port cannot be used (held by another program, no permission, its
            // device missing)
};

struct SlotView {
  QString name;  // "COM3", an adapter's serial number or its location
  QString port;  // the node or target it opens
  SlotState state = SlotState::Waiting;
  int step = 0, steps = 0;  // progress within the state (writing 3 of 7); 0 of 0 when none
  QString serialNumber;     // the radio's, once read
  int model = 0;
  QDateTime since;       // when the current unit was found; invalid while waiting
  bool hasLast = false;  // `last` holds the unit last decided on this slot
  UnitReport last;
  QString problem;  // why the slot is unusable; empty otherwise
};

struct StationCounts {
  int passed = 0, failed = 0, inProgress = 0;
};

class Station : public QObject {
  Q_OBJECT

 public:
  explicit Station(QObject* parent = nullptr);
  ~Station() override;

  // The profile (a settings file), the values CSV (may be empty), the report file (may be
  // empty), which ports of the port map to serve (empty: every port of the map), whether a
  // unit already provisioned in this run is written again, and whether USB serial adapters
  // that appear are served too. False, with the reason, when an input cannot be used: nothing
  // has been opened then.
  struct Inputs {
    QString profile, values, report;
    QStringList ports;
    bool again = false;
    bool watchUsb = true;
    // A radio that lacks parameters of the profile or its CSV row is written without them;
    // otherwise it FAILs with nothing written.
    bool anyModel = false;
    bool fast = false;  // replies end at the radio's prompt, as with FastReplies=1
    // The unit history (none: units are not recorded, and each is written once per run), the
    // bench's name in it (empty: the host name) and its operator.
    std::optional<HistoryDestination> history = DefaultHistoryDestination();
    QString stationName, operatorName;
  };
  bool start(const Inputs& inputs, QString& error);
  // Why the last start() failed, as qlwizard-cli's exit code: 65 a bad profile or CSV, 66 one
  // that does not exist, 73 a report file that cannot be written, 64 a port not in the map,
  // 69 a history server that cannot be reached, 74 a history that cannot be used.
  int startFailureCode() const { return startFailure_; }
  // Units in flight finish their current exchange and are reported interrupted (never PASS);
  // then stopped() is emitted. Safe to call more than once.
  void stop();
  bool running() const;
  // The unit history could not be written: the station stopped starting units.
  bool historyFailed() const { return historyFailed_; }

  // One per slot, in the order they were added (named slotViews: "slots" is a Qt keyword).
  const std::vector<SlotView>& slotViews() const;
  StationCounts counts() const;

 signals:
  void slotAdded(int index);
  void slotChanged(int index);
  // One unit decided (also written to the report file when there is one).
  void unitReported(const UnitReport& unit);
  // Something the user should see once: a port held by another program, a report line that
  // did not reach the disk.
  void notice(const QString& text);
  // The report file could not take a unit's line (why, naming the file), once per run: no new
  // unit starts, and the station stops once the units in flight are done.
  void recordFailed(const QString& why);
  void stopped();

 private:
  bool prepare(const Inputs& inputs, StationWork& work, QString& error);
  void describeRuns(const Inputs& inputs, StationWork& work);
  bool openHistory(const Inputs& inputs, StationWork& work, QString& error);
  void addSlot(std::size_t index);
  SlotEvents eventsFor(int index);
  // Runs fn on this object's thread; callable from any thread.
  void post(std::function<void()> fn);
  void setState(int index, SlotState state, int step, int steps);
  void reported(int index, const UnitReport& unit);
  void runnerEnded();
  void unrecorded(const QString& why);
  void stopWhenRecordBroken();
  void adapterAdded(const UsbAdapter& adapter);
  void adapterRemoved(const UsbAdapter& adapter);

  // What the slots' threads tell reaches this thread through it (a child of this object).
  ThreadHandOff* handOff_;
  std::unique_ptr<StationWork> work_;
  std::unique_ptr<ReportFile> report_;
  std::unique_ptr<UnitRecord> record_;
  std::unique_ptr<HotplugWatch> hotplug_;
  SlotList slotList_;
  std::vector<SlotView> views_;
  std::vector<std::unique_ptr<SlotRunner>> runners_;
  int runnersLeft_ = 0;
  int startFailure_ = 0;
  int passed_ = 0, failed_ = 0;
  bool running_ = false, stopping_ = false;
  QString recordFailure_;  // why the record broke; empty while it serves
  bool historyFailed_ = false;
};
