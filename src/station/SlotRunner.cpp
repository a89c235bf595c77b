// SPDX-License-Identifier: Apache-2.0
#include "SlotRunner.h"

#include <QRegularExpression>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Discovery.h"
#include "ExitCodes.h"
#include "LogFile.h"

namespace {
// The stage of a unit's work as a slot shows it.
SlotState stateOf(JobStage stage) {
  switch (stage) {
    case JobStage::Searching: return SlotState::Found;
    case JobStage::Reading: return SlotState::Reading;
    case JobStage::Writing: return SlotState::Writing;
    case JobStage::Storing: return SlotState::Storing;
    case JobStage::Verifying: return SlotState::Verifying;
  }
  return SlotState::Found;
}

// The first line of what the wake-up brought that holds anything.
QString bannerOf(const std::string& reply) {
  for (const QString& line : QString::fromLatin1(reply).split(QRegularExpression("[\r\n]")))
    if (!line.trimmed().isEmpty()) return line.trimmed();
  return {};
}

// A written parameter as the report names it: with the value it was given ("power=1").
QString writtenWithValue(const RadioReport& r, const std::string& name) {
  for (const Change& c : r.changes)
    if (c.parameter && name == c.parameter->name)
      return QString::fromStdString(name) + '=' + QString::number(c.target);
  return QString::fromStdString(name);
}

QString joined(const std::vector<std::string>& lines) {
  QStringList all;
  for (const std::string& l : lines) all << QString::fromStdString(l);
  return all.join("; ");
}

// A variant radio is looked for at its fixed settings; one whose unit just moved it to other
// settings (the profile's rate) is asked whether it is still there at those.
void applyLineSettings(CommPort& port, uint32_t rate, uint8_t parity, int dataBits,
                       const ExchangeSettings& exchange, bool linesUnwired, bool asLeft) {
  CommSettingsRecord& dcb = port.settings();
  DefaultCommSettings(dcb);
  if (exchange.variant != RadioVariant::Standard) UseVariantSettings(dcb);
  if (linesUnwired) IgnoreModemLines(dcb);
  if (exchange.variant != RadioVariant::Standard && !asLeft) return;
  dcb.BaudRate = rate;
  dcb.Parity = parity;
  dcb.ByteSize = static_cast<uint8_t>(dataBits);
}

// The three parts of the radio's serial number; empty when a part brought no value.
QString readSerialNumber(CommPort& port, const ExchangeSettings& exchange) {
  std::string serial;
  for (const char* part : {"zh?", "zm?", "zl?"}) {
    const std::string value = SendCommand(port, part, exchange);
    if (value.empty()) return {};
    serial += value;
  }
  return QString::fromStdString(SerialKey(serial));
}

// The search, the read-out and the read-back move RTS and the unit type themselves (the CTS
// check).
bool ownLineMoves(JobStage stage) {
  return stage == JobStage::Searching || stage == JobStage::Reading || stage == JobStage::Verifying;
}
}  // namespace

SlotRunner::SlotRunner(int index, const Slot& slot, StationWork& work, SlotEvents events)
    : index_(index),
      name_(slot.name),
      mapTarget_(slot.portTarget),
      work_(work),
      events_(std::move(events)),
      present_(slot.present),
      device_(slot.portTarget.isEmpty() ? slot.device : QString()),
      adapterId_(slot.adapterId) {
  // An adapter's slot is made when the adapter is plugged in: a radio may be behind it.
  lookNow_ = slot.portTarget.isEmpty();
  if (work_.scan.inputs.savedRate != 0) {
    lastRate_ = work_.scan.inputs.savedRate;
    lastParity_ = work_.scan.inputs.savedParity;
    lastDataBits_ = work_.scan.dataBits;
  }
}

SlotRunner::~SlotRunner() { join(); }

bool SlotRunner::start() {
  try {
    thread_ = StartClockThread([this] { run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void SlotRunner::join() {
  if (thread_.joinable()) thread_.join();
}

void SlotRunner::plugged(const Slot& slot) {
  const std::lock_guard lock(mutex_);
  if (slot.portTarget.isEmpty()) device_ = slot.device;
  adapterId_ = slot.adapterId;
  present_ = true;
  lookNow_ = true;
  woken_ = true;
  changed_.notifyAll();
}

void SlotRunner::unplugged() {
  presence_.unplugged();
  const std::lock_guard lock(mutex_);
  present_ = false;
  woken_ = true;
  changed_.notifyAll();
}

void SlotRunner::wake() {
  const std::lock_guard lock(mutex_);
  woken_ = true;
  changed_.notifyAll();
}

bool SlotRunner::sleep(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  const bool woken = changed_.waitFor(lock, time, [this] { return woken_; });
  woken_ = false;
  return woken;
}

bool SlotRunner::leaving() const { return work_.stopping.load() || !present(); }

bool SlotRunner::present() const {
  const std::lock_guard lock(mutex_);
  return present_;
}

QString SlotRunner::device() const {
  const std::lock_guard lock(mutex_);
  return device_;
}

QString SlotRunner::adapterId() const {
  const std::lock_guard lock(mutex_);
  return adapterId_;
}

bool SlotRunner::openDevice(CommPort& port) {
  // A watched port that fails is a radio or an adapter gone, which the slot sees as the port
  // closing: never a message box.
  port.setMessages([](const QString&, const QString&) {});
  const QString node = device();
  return node.isEmpty() ? port.open(name_) : port.open(name_, node);
}

void SlotRunner::run() {
  const LogPortScope about(name_.toStdString());
  while (!work_.stopping.load()) {
    if (!present()) {
      sleep(std::chrono::hours(1));
      continue;
    }
    if (!awaitRadio()) continue;
    const UnitEnd end = runUnit();
    // A unit the record cannot take is not begun: the slot waits for the station to end.
    if (end == UnitEnd::Unrecorded) {
      while (!work_.stopping.load()) sleep(std::chrono::hours(1));
      break;
    }
    if (end == UnitEnd::NoRadio) {
      bootPause_ = std::min(bootPause_ == bootPause_.zero() ? kBootPauseFirst : bootPause_ * 2,
                            kBootPauseMost);
      continue;
    }
    bootPause_ = bootPause_.zero();
    if (!work_.stopping.load()) awaitGone();
    work_.registry.leave(index_);
    if (!work_.stopping.load()) events_.state(SlotState::Waiting, 0, 0);
  }
  events_.ended();
}

// Opens the slot's port; one that does not open is named (once per reason) and tried again
// later.
bool SlotRunner::openPort(CommPort& port) {
  if (openDevice(port)) {
    if (!lastProblem_.isEmpty()) events_.state(SlotState::Waiting, 0, 0);
    lastProblem_.clear();
    return true;
  }
  const QString why = QString(port.lastError()).replace("\r\n", " ").trimmed();
  const JobOutcome outcome = OpenFailureOutcome(why);
  // A port of the map is named whatever keeps it closed (its device missing, say); an
  // adapter's node that is gone is its unplugging, which the slot hears of anyway.
  if (outcome == JobOutcome::PortBusy || outcome == JobOutcome::NoPermission ||
      !mapTarget_.isEmpty()) {
    if (why != lastProblem_) {
      events_.unusable(why);
      events_.notice(name_ + ": " + why);
    }
    lastProblem_ = why;
  }
  sleep(kRetryWait);
  return false;
}

bool SlotRunner::awaitRadio() {
  CommPort port;
  if (!openPort(port)) return false;
  DefaultCommSettings(port.settings());
  if (!port.startThread()) {
    sleep(kRetryWait);
    return false;
  }
  bool lookNow = false;
  {
    const std::lock_guard lock(mutex_);
    std::swap(lookNow, lookNow_);
  }
  if (lookNow && (probe(port, lastRate_, lastParity_, lastDataBits_) ||
                  (lastRate_ != kFactoryRate && probe(port, kFactoryRate, NOPARITY, 8))))
    return true;
  bool readable = false;
  linesUp(port, readable);
  // A port whose lines never came up here may have a radio behind it that does not raise them.
  return readable && linesSeen_ ? awaitLines(port) : awaitProbeAnswer(port, readable);
}

// DSR or CTS on; `readable` says whether the port can tell.
bool SlotRunner::linesUp(CommPort& port, bool& readable) {
  uint32_t status = 0;
  readable = port.modemStatus(status);
  const bool up = readable && (status & (MS_DSR_ON | MS_CTS_ON)) != 0;
  linesSeen_ = linesSeen_ || up;
  return up;
}

// Until DSR or CTS is on; after a search that no radio answered with them on, until the pause
// is over while they stay on. The port layer's line reports wake this thread; nothing is polled.
bool SlotRunner::awaitLines(CommPort& port) {
  CommReports reports;
  reports.lineEvent = [this](unsigned, ModemLines, bool) { wake(); };
  const int listener = port.addListener(reports);
  const auto pauseEnd = WaitClock::now() + bootPause_;
  bool seen = false;
  for (bool readable = true; !leaving() && port.valid() && readable;) {
    seen = linesUp(port, readable);
    if (!seen) bootPause_ = bootPause_.zero();  // the next radio is looked for at once
    const auto now = WaitClock::now();
    if (seen && (bootPause_ == bootPause_.zero() || now >= pauseEnd)) break;
    seen = false;
    sleep(bootPause_ == bootPause_.zero()
              ? std::chrono::hours(1)
              : std::chrono::ceil<std::chrono::milliseconds>(pauseEnd - now));
  }
  port.removeListener(listener);
  return seen;
}

// The probes' turn: the last rate, another rate, the factory rate, another rate, and again. On a
// port that reports its lines, DSR or CTS coming up ends the wait (and a probe under way) too.
bool SlotRunner::awaitProbeAnswer(CommPort& port, bool watchLines) {
  std::function<bool()> cancelled;
  int listener = 0;
  if (watchLines) {
    CommReports reports;
    reports.lineEvent = [this](unsigned, ModemLines lines, bool) {
      if (lines.dsr || lines.cts) linesRose_ = true;
      wake();
    };
    listener = port.addListener(reports);
    cancelled = [this] { return linesRose_.load(); };
  }
  bool found = false;
  for (int turn = 0; !found && !leaving() && port.valid(); ++turn) {
    linesRose_ = false;  // a blip that has gone again cancels no later probe
    bool readable = false;
    if (watchLines && linesUp(port, readable)) {
      found = true;
    } else if (turn % 2 == 1) {
      const uint32_t rate = nextOtherRate();
      found = rate != 0 && probe(port, rate, NOPARITY, 8, nullptr, cancelled);
    } else if (turn % 4 == 0) {
      found = probe(port, lastRate_, lastParity_, lastDataBits_, nullptr, cancelled);
    } else {
      found = probe(port, kFactoryRate, NOPARITY, 8, nullptr, cancelled);
    }
    if (!found) sleep(watchLines ? kUnraisedProbePause : kProbePause);
  }
  if (watchLines) port.removeListener(listener);
  return found;
}

// The rates of the scan's list other than the last and the factory rate, one per call in turn;
// 0 when there is none.
uint32_t SlotRunner::nextOtherRate() {
  const std::vector<std::string>& rates = work_.scan.inputs.rates;
  for (std::size_t tried = 0; tried < rates.size(); ++tried) {
    const uint32_t rate = QString::fromStdString(rates[nextOther_++ % rates.size()]).toUInt();
    if (rate != 0 && rate != lastRate_ && rate != kFactoryRate) return rate;
  }
  return 0;
}

// The wake-up at these settings (the variant radios' own, for them); a radio that answered gives
// its serial number when asked and leaves configuration mode unstored.
bool SlotRunner::probe(CommPort& port, uint32_t rate, uint8_t parity, int dataBits,
                       QString* serialNumber, const std::function<bool()>& cancelled) {
  const ExchangeSettings exchange = ExchangeSettingsOf(work_.prefs);
  // The probes after a unit (those that ask the serial number) go where the unit left it.
  applyLineSettings(port, rate, parity, dataBits, exchange, !linesSeen_, serialNumber != nullptr);
  // Without a cancel its pauses are single sleeps (an idle slot wakes a few times per probe);
  // a stop waits for the probe, under 2 s.
  const std::string reply = WakeRadio(port, WakeProfile::Scan, exchange, cancelled);
  if (reply.find("Error") == std::string::npos) return false;
  if (serialNumber) *serialNumber = readSerialNumber(port, exchange);
  WriteRawCommand(port, "z>");
  const CommSettingsRecord& answered = port.settings();
  lastRate_ = answered.BaudRate;
  lastParity_ = answered.Parity;
  lastDataBits_ = answered.ByteSize == 7 ? 7 : 8;
  return true;
}

// The port opened for watching, at the factory settings, its thread started.
bool SlotRunner::openIdle(CommPort& port) {
  if (!openDevice(port)) return false;
  DefaultCommSettings(port.settings());
  return port.startThread();
}

// The radio is gone when a line goes off, its adapter goes, or (where its lines do not tell) a
// probe at its rate is not answered or another serial number answers it.
void SlotRunner::awaitGone() {
  CommPort port;
  if (!openIdle(port)) return;
  bool readable = false;
  if (linesUp(port, readable)) return awaitLinesDown(port);
  // Lines off on a port whose lines were seen: the radio went with them.
  if (readable && linesSeen_) return;
  // Each probe on the port closed for a moment and opened afresh: a radio that honours its
  // wake-up once after a reset is reset by that on a pseudo-terminal, as the wake-up's DTR
  // pulse does on a serial port.
  while (!leaving()) {
    if (sleep(kGoneProbeWait) && leaving()) return;
    port.close();
    if (sleep(kResetGap) && leaving()) return;
    QString serial;
    if (!openIdle(port) || !probe(port, lastRate_, lastParity_, lastDataBits_, &serial)) return;
    // A serial number that did not come through is no other radio: the next probe asks again.
    if (!serial.isEmpty() && serial != unitSerial_) return;
  }
}

// Until a line goes off, as the reports tell it: a radio swapped between two looks at the lines
// still counts as gone.
void SlotRunner::awaitLinesDown(CommPort& port) {
  presence_.watch(&port);
  presence_.setOwnLineMoves(false);
  CommReports reports;
  reports.lineEvent = [this](unsigned mask, ModemLines lines, bool initial) {
    presence_.lineEvent(mask, lines, initial);
    wake();
  };
  const int listener = port.addListener(reports);
  bool readable = false;
  while (!leaving() && port.valid() && presence_.gone().isEmpty() && linesUp(port, readable))
    sleep(std::chrono::hours(1));
  port.removeListener(listener);
  presence_.watch(nullptr);
}

// What the port layer said about the unit's port, in the reason of a unit that failed.
void SlotRunner::nameTrouble(RadioReport& r) {
  QString trouble;
  {
    const std::lock_guard lock(mutex_);
    std::swap(trouble, portTrouble_);
  }
  trouble = trouble.simplified();
  if (!trouble.isEmpty() && r.outcome != JobOutcome::Done)
    r.problems.push_back("the port: " + trouble.toStdString());
}

// A profile made for another model: what this radio lacks would be dropped without a word, and
// the unit would pass set up unlike the others.
void SlotRunner::refuseOtherModel(RadioReport& r) {
  std::string names;
  for (const std::string& s : r.skipped) names += (names.empty() ? "" : ", ") + s;
  r.outcome = JobOutcome::BadInput;
  r.problems.push_back("model " + std::to_string(r.config.RadioModel) + " lacks " + names +
                       " of the profile; nothing written (--any-model writes the rest)");
}

// Two radios that give one serial number cannot be told apart in the values or the report:
// neither passes. What the first had written before the second came is named.
void SlotRunner::refuseClash(RadioReport& r) {
  std::string what = "nothing written";
  if (!r.written.empty()) {
    std::string names;
    for (const std::string& w : r.written) names += (names.empty() ? "" : ", ") + w;
    // Only the read-back confirms the store.
    what = (!r.stored    ? "written before it came, not stored: "
            : r.verified ? "written and stored before it came: "
                         : "written before it came, store sent, not confirmed: ") +
           names;
  }
  r.outcome = JobOutcome::BadInput;
  r.verified = false;
  r.problems = {"another radio gives the serial number " + r.config.SerialNumber +
                " at the same time; " + what};
}

// The history's record of the unit; a write that fails is the station's end.
JobRecording SlotRunner::historyRecording() {
  RunContext context = work_.historyContext;
  context.slot = name_;
  const JobRecording record = RecordRuns(*work_.history, context);
  auto watched = [this](std::function<bool(RadioReport&, Command)> step) {
    return [this, step](RadioReport& r, Command c) {
      if (step(r, c)) return true;
      work_.historyFailed = true;
      events_.notice(name_ + ": " + work_.history->lastError());
      return false;
    };
  };
  return {watched(record.begin), watched(record.end)};
}

// Once per unit across runs and benches: a unit whose last PASS was asked the same settings is
// verified only; one that passed with other settings is written, and the station says so.
void SlotRunner::planFromHistory(RadioJob& job, bool& provisioning) {
  RadioReport& r = job.report();
  const QString serial = QString::fromStdString(SerialKey(r.config.SerialNumber));
  bool failed = false;
  const std::optional<RunRecord> last = work_.history->lastPass(serial, &failed);
  if (failed) {
    work_.historyFailed = true;
    events_.notice(name_ + ": " + work_.history->lastError());
    r.outcome = Worse(r.outcome, JobOutcome::IoFailure);
    r.problems.push_back("the unit history could not be read; nothing was written");
    return;
  }
  switch (PlanUnit(last, RequestedSettings(r.config, work_.inputs, Command::Apply), work_.again)) {
    case UnitPlan::Write: break;
    case UnitPlan::VerifyOnly:
      provisioning = false;
      job.setCommand(Command::Verify);
      break;
    case UnitPlan::WriteOtherSettings:
      events_.notice(name_ + ": " + serial + " passed on " + last->station + " at " +
                     last->started + " with other settings; it is written again");
      break;
  }
}

SlotRunner::UnitEnd SlotRunner::runUnit() {
  QString refused;
  if (work_.record && !work_.record->begin(refused)) {
    events_.recordFailed(refused);
    return UnitEnd::Unrecorded;
  }
  events_.state(SlotState::Found, 0, 0);
  UnitReport unit;
  unit.start = QDateTime::currentDateTime();
  unit.slot = name_;
  const QString node = device();
  unit.adapter = adapterId();
  unit.port = node.isEmpty() ? mapTarget_ : node;

  ScanChoices scan = work_.scan;
  scan.inputs.savedRate = lastRate_;
  scan.inputs.savedParity = lastParity_;
  scan.dataBits = lastDataBits_;
  scan.inputs.linesUnwired = !linesSeen_;
  JobSettings settings;
  settings.command = Command::Apply;
  settings.inputs = &work_.inputs;
  settings.scan = &scan;
  settings.prefs = work_.prefs;
  JobProgress progress;
  progress.stage = [this](JobStage stage, int done, int total) {
    presence_.setOwnLineMoves(ownLineMoves(stage));
    events_.state(stateOf(stage), done, total);
  };
  // A second radio giving this one's serial number stops it at its next step too, and so does
  // the radio going.
  progress.cancelled = [this] {
    return work_.stopping.load() || work_.registry.clashes(index_) || !presence_.gone().isEmpty();
  };
  progress.gone = [this] { return presence_.gone().toStdString(); };
  progress.unanswered = [this] { presence_.unanswered(); };
  // The port's trouble (a pulled adapter) belongs on the slot's tile, not in a message box.
  progress.portMessage = [this](const QString& text, const QString&) {
    const std::lock_guard lock(mutex_);
    if (portTrouble_.isEmpty()) portTrouble_ = text;  // the first says what happened
  };
  if (work_.history) settings.recording = historyRecording();
  RadioJob job(name_, settings, progress, node);
  RadioReport& r = job.report();
  presence_.watch(&job.port());
  if (!present()) presence_.unplugged();
  CommReports reports;
  reports.lineEvent = [this](unsigned mask, ModemLines lines, bool initial) {
    presence_.lineEvent(mask, lines, initial);
  };
  const int listener = job.port().addListener(reports);

  job.findAndRead();
  bool provisioning = true;
  if (r.read) {
    const std::string key = SerialKey(r.config.SerialNumber);
    events_.identified(QString::fromStdString(r.config.SerialNumber), r.config.RadioModel);
    provisioning = work_.again || !work_.registry.provisioned(key);
    if (!provisioning) job.setCommand(Command::Verify);
    work_.registry.arrive(key, index_, name_);
  }
  if (r.read && r.outcome == JobOutcome::Done) {
    job.resolve();
    if (!r.skipped.empty() && !work_.anyModel && provisioning) refuseOtherModel(r);
    if (provisioning && work_.history && r.outcome == JobOutcome::Done)
      planFromHistory(job, provisioning);
    if (work_.stopping.load() && r.outcome == JobOutcome::Done) {
      r.outcome = JobOutcome::Interrupted;
      r.problems.push_back("interrupted; nothing was written");
    }
    if (!work_.registry.clashes(index_)) job.carryOut();
  }
  job.release();
  job.port().removeListener(listener);
  const bool gone = !presence_.gone().isEmpty();
  presence_.watch(nullptr);
  nameTrouble(r);
  // What was seen was no radio after all (lines up with nothing behind them, a radio pulled
  // at once): no unit to report.
  if (!r.found && (r.outcome == JobOutcome::NoRadio || gone)) {
    events_.state(SlotState::Waiting, 0, 0);
    return UnitEnd::NoRadio;
  }
  if (r.read && work_.registry.clashes(index_)) refuseClash(r);
  // The radio is where the unit left it: the profile may have moved its rate or format, and the
  // port followed.
  if (r.found) {
    const CommSettingsRecord& left = job.port().settings();
    lastRate_ = left.BaudRate;
    lastParity_ = left.Parity;
    lastDataBits_ = left.ByteSize == 7 ? 7 : 8;
  }
  // A unit that was in flight when the station stopped never counts as passed.
  const bool verified =
      r.verified || (r.read && r.outcome == JobOutcome::Done && r.changes.empty());
  if (work_.stopping.load() && r.outcome == JobOutcome::Done && !verified) {
    r.outcome = JobOutcome::Interrupted;
    r.problems.push_back("interrupted");
  }

  unit.end = QDateTime::currentDateTime();
  unit.serialNumber = QString::fromStdString(r.config.SerialNumber);
  unitSerial_ = QString::fromStdString(SerialKey(r.config.SerialNumber));
  unit.model = r.read ? r.config.RadioModel : 0;
  unit.family = r.read ? r.config.RadioFamily : 0;
  unit.banner = bannerOf(r.radio.reply);
  for (const std::string& w : r.written) unit.written << writtenWithValue(r, w);
  unit.verified = verified && r.outcome == JobOutcome::Done;
  unit.code = ExitCodeOf(r.outcome);
  unit.reason = joined(r.problems);
  unit.provisioned = provisioning && r.read;
  unit.stored = r.stored;
  for (const std::string& s : r.skipped) unit.skipped << QString::fromStdString(s);
  // A unit only verified names what it found different; a written one what did not hold.
  unit.mismatches = MismatchesJson(unit.provisioned ? r.mismatches : r.changes);
  const RunContext& context = work_.historyContext;
  unit.profile = context.profileName;
  unit.profileSha256 = context.profileSha256;
  unit.values = CsvRowValues(r, &work_.inputs);
  unit.station = context.station;
  unit.version = context.programVersion;
  if (r.read && r.outcome == JobOutcome::Done && provisioning)
    work_.registry.markProvisioned(SerialKey(r.config.SerialNumber));
  QString unrecorded;
  if (work_.record && !work_.record->end(unit, unrecorded)) events_.recordFailed(unrecorded);
  events_.reported(unit);
  return UnitEnd::Reported;
}
