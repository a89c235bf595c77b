// SPDX-License-Identifier: Apache-2.0
#include "Station.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include "CommPort.h"
#include "ExitCodes.h"
#include "HotplugWatch.h"
#include "LogFile.h"
#include "ReportFile.h"
#include "SlotRunner.h"
#include "ThreadHandOff.h"
#include "UnitRecord.h"
#include "WaitClock.h"

namespace {
// Only Found, Reading, Writing, Storing and Verifying count as a unit in progress. Waiting, Done
// and Unusable do not. counts() relies on this, and so does setState() when it decides whether a
// Found begins a new unit.
bool inFlight(SlotState state) {
  return state == SlotState::Found || state == SlotState::Reading || state == SlotState::Writing ||
         state == SlotState::Storing || state == SlotState::Verifying;
}

QString textOf(const InputError& e) { return QString::fromStdString(e.text); }

// Copies the error's text and its own code into the caller's outputs and returns false, so each
// check in prepare() ends in one statement. The code becomes startFailure_ there.
bool refuse(const InputError& e, QString& error, int& code) {
  error = textOf(e);
  code = e.code;
  return false;
}
}  // namespace

Station::Station(QObject* parent) : QObject(parent), handOff_(new ThreadHandOff(this)) {}

// stop() only raises the flags and wakes the threads. Joining every runner is what keeps work_,
// the record and the report alive until no slot thread can touch them.
Station::~Station() {
  stop();
  // Each thread ends after its current exchange; what it posts after this is dropped.
  for (auto& runner : runners_) runner->join();
}

bool Station::running() const { return running_; }

const std::vector<SlotView>& Station::slotViews() const { return views_; }

// passed and failed are running totals kept by reported(). inProgress is counted again from the
// views on each call: slots in Reading, Writing and Waiting give 2.
StationCounts Station::counts() const {
  StationCounts c{passed_, failed_, 0};
  for (const SlotView& v : views_)
    if (inFlight(v.state)) ++c.inProgress;
  return c;
}

// Every input checked before any port is opened.
bool Station::prepare(const Inputs& inputs, StationWork& work, QString& error) {
  // The first check that fails ends prepare(). startFailure_ then takes the error's own code, so a
  // missing profile and a malformed one give different exit codes.
  if (auto e = ReadSettingsFile(inputs.profile.toStdString(), work.inputs))
    return refuse(*e, error, startFailure_);
  // The values CSV is optional. Its size is bounded by kMaxValuesFileSize before it is parsed into
  // the same work.inputs as the profile.
  if (!inputs.values.isEmpty()) {
    const std::string path = inputs.values.toStdString();
    std::string text;
    if (auto e = ReadInputFile(path, kMaxValuesFileSize, text))
      return refuse(*e, error, startFailure_);
    if (auto e = ParseValues(path, text, work.inputs)) return refuse(*e, error, startFailure_);
  }
  PortMap ports;
  // A named port must be in the map and spelled exactly "COM" plus the number it parses to. Any
  // other spelling of that number fails the string compare and is refused with kExitUsage.
  for (const QString& name : inputs.ports) {
    const int number = PortNumberFromName(name.toStdString());
    if (!CurrentPortMap().contains(number) || name != "COM" + QString::number(number)) {
      error = "\"" + name + "\" is not a port of the port map";
      startFailure_ = kExitUsage;
      return false;
    }
    ports[number] = CurrentPortMap().at(number);
  }
  // Naming no ports selects the whole map.
  if (inputs.ports.isEmpty()) ports = CurrentPortMap();
  // An empty port set is accepted only when hotplug may add slots later.
  if (ports.empty() && !inputs.watchUsb) {
    error = "the port map names no port";
    startFailure_ = kExitNoRadio;
    return false;
  }
  // record_ is reset before report_ because it holds a raw pointer into it. If the new report file
  // fails to open, both stay empty.
  record_.reset();
  report_.reset();
  auto report = std::make_unique<ReportFile>();
  // With no report path the ReportFile is never opened, and UnitRecord then accepts every unit
  // without keeping anything.
  if (!inputs.report.isEmpty() && !report->open(inputs.report, error)) {
    startFailure_ = kExitCannotCreate;
    return false;
  }
  report_ = std::move(report);
  record_ = std::make_unique<UnitRecord>(report_.get());
  work.record = record_.get();
  // Must run before openHistory(), which reads historyContext.station to mark this bench's
  // unfinished runs.
  describeRuns(inputs, work);
  if (!openHistory(inputs, work, error)) return false;
  slotList_ = SlotList(ports);
  work.scan = LoadScanChoices(Prefs);
  work.prefs = work.scan.prefs;  // taken here, before the slots' threads start
  // Only this run's copy of the preferences is changed.
  if (inputs.fast) work.prefs.FastReplies = 1;
  work.again = inputs.again;
  work.anyModel = inputs.anyModel;
  return true;
}

// What the history and the report name of every unit: this bench, the program, the profile.
void Station::describeRuns(const Inputs& inputs, StationWork& work) {
  RunContext& c = work.historyContext;
  // An empty station name falls back to the machine's host name.
  c.station = inputs.stationName.isEmpty() ? QSysInfo::machineHostName() : inputs.stationName;
  c.operatorName = inputs.operatorName;
  c.programVersion = QCoreApplication::applicationVersion();
  c.profileName = QFileInfo(inputs.profile).fileName();
  // The profile's hash is taken only when its text was kept; otherwise profileSha256 keeps its
  // default.
  if (work.inputs.settingsText)
    c.profileSha256 = Sha256Hex(QByteArray::fromStdString(*work.inputs.settingsText));
  // Points into the same StationWork, so it is valid exactly as long as work is.
  c.inputs = &work.inputs;
}

// The history is opened before any port: a server that cannot be reached ends the start (69).
// This station's runs that a program left unfinished (a crash, kill -9) become ABORTED.
bool Station::openHistory(const Inputs& inputs, StationWork& work, QString& error) {
  // With no history destination nothing is opened, and each unit is written once per run.
  if (!inputs.history) return true;
  work.history = std::make_unique<HistoryWriter>(*inputs.history);
  if (!work.history->open()) {
    error = work.history->lastError();
    // An unreachable server maps to kExitNoRadio (69); any other open failure maps to kExitIoError
    // (74).
    startFailure_ = work.history->unreachable() ? kExitNoRadio : kExitIoError;
    return false;
  }
  const RunContext& c = work.historyContext;
  // An empty optional means the update failed. Otherwise it holds how many runs were marked.
  const std::optional<int> aborted = work.history->abortUnfinished(c.station);
  if (!aborted) {
    error = work.history->lastError();
    startFailure_ = kExitIoError;
    return false;
  }
  // A count of zero gives no notice.
  if (*aborted > 0)
    emit notice(QString("the history holds %1 run(s) of %2 that never ended; they are marked "
                        "ABORTED")
                    .arg(*aborted)
                    .arg(c.station));
  return true;
}

bool Station::start(const Inputs& inputs, QString& error) {
  // A second start while running is a usage error and touches no state.
  if (running_) {
    error = "the station is running already";
    startFailure_ = kExitUsage;
    return false;
  }
  startFailure_ = 0;
  // The last run's threads have ended; they used its record until then.
  for (auto& runner : runners_) runner->join();
  runners_.clear();
  auto work = std::make_unique<StationWork>();
  // If prepare() fails, views, counters and running_ stay as they were. The last run's runners are
  // already joined and cleared.
  if (!prepare(inputs, *work, error)) return false;
  // Per-run state is reset only once every input has been accepted.
  views_.clear();
  passed_ = failed_ = 0;
  runnersLeft_ = 0;
  stopping_ = false;
  recordFailure_.clear();
  historyFailed_ = false;
  work_ = std::move(work);
  running_ = true;
  SetLogPortPrefixes(true);
  {
    // Every slot's thread has begun before a test's virtual time moves on.
    const WaitClockHold starting;
    // Slots are added in slotList_ order, so an index means the same slot in slotList_, views_ and
    // runners_.
    for (std::size_t i = 0; i < slotList_.all().size(); ++i) addSlot(i);
  }
  if (inputs.watchUsb) {
    hotplug_ = std::make_unique<HotplugWatch>();
    connect(hotplug_.get(), &HotplugWatch::adapterAdded, this, &Station::adapterAdded);
    // A node that does not open is the slot's to name: its port says why, once.
    connect(hotplug_.get(), &HotplugWatch::adapterUnusable, this,
            [this](const UsbAdapter& adapter, const QString&) { adapterAdded(adapter); });
    connect(hotplug_.get(), &HotplugWatch::adapterRemoved, this, &Station::adapterRemoved);
    QString why;
    // If the watch cannot start, the station still runs on its fixed ports and start() still
    // returns true.
    if (!hotplug_->start(why)) {
      hotplug_.reset();
      emit notice("USB serial adapters that appear are not served: " + why);
    }
  }
  return true;
}

void Station::stop() {
  // Repeated calls, or a call while not running, do nothing.
  if (!running_ || stopping_) return;
  stopping_ = true;
  // This is the shared flag the slot threads read. wake() then rouses any that are waiting.
  work_->stopping = true;
  // Dropping the watch means no new slot is added while the station stops.
  hotplug_.reset();
  for (auto& runner : runners_) runner->wake();
  // With no started runner, no ended event will ever arrive, so one is posted to let runnerEnded()
  // finish the stop.
  if (runnersLeft_ == 0) post([this] { runnerEnded(); });
}

void Station::post(std::function<void()> fn) { handOff_->post(std::move(fn)); }

void Station::addSlot(std::size_t index) {
  const Slot& slot = slotList_.all()[index];
  SlotView view;
  view.name = slot.name;
  // The view shows portTarget when the slot has one, otherwise the device node.
  view.port = slot.portTarget.isEmpty() ? slot.device : slot.portTarget;
  views_.push_back(view);
  const int i = static_cast<int>(index);
  runners_.push_back(std::make_unique<SlotRunner>(i, slot, *work_, eventsFor(i)));
  // Only runners whose thread started are counted in runnersLeft_. A failed start still keeps its
  // runners_ entry so the indices stay aligned, but the slot is marked Unusable.
  if (runners_.back()->start()) {
    ++runnersLeft_;
  } else {
    views_.back().state = SlotState::Unusable;
    views_.back().problem = "Thread Creation Failed";
  }
  emit slotAdded(i);
}

// What a slot's thread tells, carried over to this object's thread.
SlotEvents Station::eventsFor(int index) {
  SlotEvents e;
  // Each callback runs on the slot's thread and only posts. views_ and the counters are changed
  // only on this object's thread, and index is captured by value.
  e.state = [this, index](SlotState state, int step, int steps) {
    post([=, this] { setState(index, state, step, steps); });
  };
  e.identified = [this, index](const QString& serialNumber, int model) {
    post([=, this] {
      views_[index].serialNumber = serialNumber;
      views_[index].model = model;
      emit slotChanged(index);
    });
  };
  e.unusable = [this, index](const QString& problem) {
    post([=, this] {
      views_[index].problem = problem;
      setState(index, SlotState::Unusable, 0, 0);
    });
  };
  e.reported = [this, index](const UnitReport& unit) {
    post([=, this] { reported(index, unit); });
  };
  e.notice = [this](const QString& text) { post([=, this] { emit notice(text); }); };
  e.recordFailed = [this](const QString& why) { post([=, this] { unrecorded(why); }); };
  e.ended = [this] { post([this] { runnerEnded(); }); };
  return e;
}

void Station::setState(int index, SlotState state, int step, int steps) {
  SlotView& v = views_[index];
  // since is set only when Found follows a state that is not in flight. A repeated Found keeps the
  // unit's original start time.
  if (state == SlotState::Found && !inFlight(v.state)) v.since = QDateTime::currentDateTime();
  // Waiting means the radio went, so the unit's identity and start time are cleared.
  if (state == SlotState::Waiting) {
    v.since = {};
    v.serialNumber.clear();
    v.model = 0;
  }
  // The problem text survives only in Unusable. e.unusable sets it first, then calls with
  // Unusable, so it is kept.
  if (state != SlotState::Unusable) v.problem.clear();
  v.state = state;
  v.step = step;
  v.steps = steps;
  emit slotChanged(index);
}

void Station::reported(int index, const UnitReport& unit) {
  (unit.code == kExitOk ? passed_ : failed_) += 1;
  SlotView& v = views_[index];
  v.last = unit;
  v.hasLast = true;
  v.state = SlotState::Done;
  v.step = v.steps = 0;
  emit unitReported(unit);
  emit slotChanged(index);
  // The slot is already Done here, so if it was the last unit in flight, a broken record stops the
  // station now.
  stopWhenRecordBroken();
  // As with a report that cannot be written, but the history decides what the next units get:
  // no new unit starts without it.
  if (work_->historyFailed.load() && !historyFailed_) {
    historyFailed_ = true;
    emit notice("the unit history could not be written: no new unit starts; the station ends");
    stop();
  }
}

void Station::unrecorded(const QString& why) {
  // Only the first reason is kept and signalled. Later failures just check again whether the
  // station may stop.
  if (recordFailure_.isEmpty()) {
    recordFailure_ = why;
    emit notice("The report file cannot be written (" + why +
                "): no new unit starts; the station stops once the units in flight are done");
    emit recordFailed(why);
  }
  // While units are still in flight this does nothing. Each later reported() checks again.
  stopWhenRecordBroken();
}

void Station::stopWhenRecordBroken() {
  if (!recordFailure_.isEmpty() && counts().inProgress == 0) stop();
}

void Station::runnerEnded() {
  // Guards against going below zero when stop() posted an end with no runner left.
  if (runnersLeft_ > 0) --runnersLeft_;
  // Finishes only while stopping, after the last runner, and only once. A second posted end finds
  // running_ already false.
  if (!stopping_ || runnersLeft_ > 0 || !running_) return;
  running_ = false;
  // Every slot's thread is done with the record: the report file is let go (and its lock with
  // it), so the next station may name it.
  work_->record = nullptr;
  record_.reset();
  report_.reset();
  emit stopped();
}

void Station::adapterAdded(const UsbAdapter& adapter) {
  // While stopping, adapters are ignored, since the watch is being dropped.
  if (stopping_) return;
  const std::size_t index = slotList_.adapterAdded(adapter);
  // An index equal to views_.size() means slotList_ appended a new slot. Otherwise the adapter
  // returned to an existing slot, and its runner is handed the updated slot.
  if (index == views_.size()) return addSlot(index);
  const Slot& slot = slotList_.all()[index];
  if (slot.portTarget.isEmpty()) views_[index].port = slot.device;
  runners_[index]->plugged(slot);
}

void Station::adapterRemoved(const UsbAdapter& adapter) {
  // Only an adapter whose path belongs to a slot yields an index.
  if (const auto index = slotList_.adapterRemoved(adapter.devicePath))
    runners_[*index]->unplugged();
}
