// SPDX-License-Identifier: Apache-2.0
#include "RadioJob.h"

#include <algorithm>

#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "FactoryDefaults.h"
#include "LogFile.h"
#include "PortReadout.h"
#include "RadioSearch.h"
#include "ReadoutDecoding.h"
#include "SaveFile.h"
#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
// The read-out's progress steps (one after each group of queries).
constexpr int kReadoutSteps = 10;

std::string text(const QString& s) { return s.toStdString(); }

std::string joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
  return all;
}

}  // namespace

JobOutcome OpenFailureOutcome(const QString& why) {
  // The real port names the group to join; a port another program holds says so, and the
  // simulated port answers as Windows does for a busy port.
  if (why.contains("usermod")) return JobOutcome::NoPermission;
  if (why.contains("in use by another program") || why.startsWith("Access is denied."))
    return JobOutcome::PortBusy;
  return JobOutcome::NoRadio;
}

RadioJob::RadioJob(QString port, const JobSettings& settings, JobProgress progress, QString target)
    : settings_(settings), progress_(std::move(progress)), target_(std::move(target)) {
  report_.port = std::move(port);
  if (progress_.portMessage) port_.setMessages(progress_.portMessage);
}

void RadioJob::fail(JobOutcome outcome, const std::string& problem) {
  report_.outcome = Worse(report_.outcome, outcome);
  report_.problems.push_back(problem);
  progress_.note(report_.port, QString::fromStdString(problem));
}

DiscoveryLink RadioJob::discoveryLink() {
  DiscoveryLink link;
  link.cancelled = [this] { return cancelled(); };
  link.step = [this] {
    if (!port_.valid()) return step("checking the ports");
    // The whole scan names the port it is on; a radio's own line already does.
    const QString on = report_.port.isEmpty() ? port_.name() + " " : QString();
    step("searching " + on + "at " + QString::number(port_.settings().BaudRate) + " bit/s");
    progress_.stage(JobStage::Searching, 0, 0);
  };
  link.settingsUnreadable = [this] {
    progress_.note(report_.port, "the port's settings could not be read");
  };
  return link;
}

// The start-up scan on this one port, at the given rate first.
bool RadioJob::find(int dataBits, uint32_t rate, uint8_t parity) {
  const QString& port = report_.port;
  if (!openPort()) {
    if (port_.threadFailed()) return threadFailed();
    const QString why = port_.lastError();
    fail(OpenFailureOutcome(why), text(port + ": " + QString(why).replace("\r\n", " ")));
    return false;
  }
  port_.close();
  DiscoveryInputs inputs = settings_.scan->inputs;
  inputs.prefs = prefs();
  inputs.savedRate = rate;
  inputs.savedParity = parity;
  for (int bits : {dataBits, dataBits == 8 ? 7 : 8}) {
    switch (ScanPortRates(port_, port, bits, inputs, discoveryLink(), report_.radio, target_)) {
      case ScanEnd::Found: return report_.found = true;
      case ScanEnd::NotFound: break;
      case ScanEnd::Cancelled:
        if (!failIfGone(verifying_ ? "the settings were stored, not verified"
                                   : "nothing was written"))
          fail(JobOutcome::Interrupted, "interrupted");
        return false;
      case ScanEnd::ThreadFailed: return threadFailed();
    }
  }
  fail(JobOutcome::NoRadio, "no radio answered on " + text(port));
  return false;
}

// The named port, or the device the job was given for it.
bool RadioJob::openPort() {
  return target_.isEmpty() ? port_.open(report_.port) : port_.open(report_.port, target_);
}

// The system could not start a port's thread: nothing more can be tried.
bool RadioJob::threadFailed() {
  fail(JobOutcome::NoThread, "Thread Creation Failed");
  return false;
}

// The window's start-up scan: every port that opens, the saved one first, both word lengths.
bool RadioJob::scanEveryPort() {
  const ScanChoices& scan = *settings_.scan;
  SearchInputs inputs;
  inputs.first = scan.savedPort.isEmpty() ? QString() : scan.savedPort.mid(3, 1);
  inputs.dataBits = scan.dataBits;
  inputs.allAtOnce = !settings_.oneByOne;
  inputs.discovery = scan.inputs;
  inputs.discovery.prefs = prefs();
  // Every port at once gives the port-after-port scan's answer without waiting for each empty
  // port in turn; each port's attempt is a step of its own.
  bool atOnce = false;
  DiscoveryLink link = discoveryLink();
  link.step = [&atOnce, step = link.step] {
    if (!atOnce) step();
  };
  link.portProgress = [this](int, const PortProgress& p) {
    if (p.rate != 0 && p.state == PortScanState::Running && !p.stopped)
      step("searching " + p.port + " at " + QString::number(p.rate) +
           " bit/s (every port at once)");
  };
  SearchLink search;
  search.starting = [&](SearchStage stage, const QString&) {
    atOnce =
        inputs.allAtOnce && (stage == SearchStage::Rates || stage == SearchStage::OtherWordLength);
    return true;
  };
  switch (SearchPorts(port_, inputs, link, search, report_.radio)) {
    case SearchEnd::Found: report_.port = report_.radio.port; return report_.found = true;
    case SearchEnd::Cancelled: fail(JobOutcome::Interrupted, "interrupted"); return false;
    case SearchEnd::ThreadFailed: return threadFailed();
    case SearchEnd::NoPortOpens:
    case SearchEnd::NoPortHasLines:
    case SearchEnd::NotFound:
    case SearchEnd::Stopped: break;
  }
  fail(JobOutcome::NoRadio, "no radio found");
  return false;
}

bool RadioJob::readRadio(RadioConfig& into) {
  int steps = 0;
  ReadoutProgress progress;
  progress.step = [this, &steps] {
    const int done = std::min(++steps, kReadoutSteps);
    step(QString("reading %1 of %2").arg(done).arg(kReadoutSteps));
    progress_.stage(verifying_ ? JobStage::Verifying : JobStage::Reading, done, kReadoutSteps);
  };
  progress.cancelled = [this] { return cancelled(); };
  into = RadioConfig{};
  const ReadoutResult result = ReadRadioOnPort(port_, into, progress, prefs());
  if (cancelled()) {
    if (!failIfGone(verifying_ ? "the settings were stored, not verified" : "nothing was written"))
      fail(JobOutcome::Interrupted, "interrupted");
    return false;
  }
  if (result.outcome != ReadoutResult::Outcome::Complete || !result.usable()) {
    fail(JobOutcome::IoFailure, "the radio stopped answering during the read-out");
    return false;
  }
  into.SessionActive = true;
  return true;
}

void RadioJob::findAndRead() {
  const ScanChoices& scan = *settings_.scan;
  const bool found = report_.port.isEmpty()
                         ? scanEveryPort()
                         : find(scan.dataBits, scan.inputs.savedRate, scan.inputs.savedParity);
  if (!found) return;
  report_.read = readRadio(report_.config);
}

// A value of --set or the CSV for this radio: one it lacks is named and left out, as Load
// Settings does; one outside what its model allows stops the run.
bool RadioJob::take(const Assignment& a) {
  RadioConfig& c = report_.config;
  if (!Offered(c, a.parameter->field)) {
    report_.skipped.push_back(a.parameter->name);
    return true;
  }
  if (SetEditedValue(c, *a.parameter, a.value)) return true;
  fail(JobOutcome::BadInput, a.origin + ": " + std::to_string(a.value) + " is not a value model " +
                                 std::to_string(c.RadioModel) + " (family " +
                                 std::to_string(c.RadioFamily) + ") takes");
  return false;
}

bool RadioJob::resolve() {
  if (!report_.read) return true;
  const Command command = settings_.command;
  if (command == Command::Find || command == Command::Read) return true;
  RadioConfig& c = report_.config;
  const RunInputs& in = *settings_.inputs;
  if (command == Command::Defaults) LoadFactoryDefaults(c);
  if (in.settingsText) {
    const SettingsLoad load = LoadSettingsText(c, *in.settingsText);
    report_.skipped = load.skipped;
  }
  bool ok = true;
  for (const Assignment& a : in.sets) ok = take(a) && ok;
  if (in.rows) {
    const auto row = in.rows->find(SerialKey(c.SerialNumber));
    if (row == in.rows->end()) {
      // Left untouched: the others go on.
      fail(JobOutcome::BadInput,
           "serial number " + c.SerialNumber + " has no row in the values file");
      return true;
    }
    for (const Assignment& a : row->second) ok = take(a) && ok;
  }
  collectChanges();
  if (!report_.skipped.empty())
    progress_.note(report_.port, QString::fromStdString("not on this radio, left out: " +
                                                        joined(report_.skipped)));
  return ok;
}

void RadioJob::collectChanges() {
  const RadioConfig& c = report_.config;
  report_.changes.clear();
  for (const Parameter& p : Parameters())
    if (Changed(c, p.field)) report_.changes.push_back({&p, *RadioValue(c, p), EditedValue(c, p)});
}

void RadioJob::release() {
  if (!port_.valid()) return;
  port_.signalStop();
  port_.close();
}

// Back in touch after the port was given up: the scan at the rate and format the radio was
// last known to listen at.
bool RadioJob::reconnect() {
  const CommSettingsRecord& dcb = port_.settings();
  const uint32_t rate = dcb.BaudRate;
  const uint8_t parity = dcb.Parity;
  const int bits = dcb.ByteSize == 7 ? 7 : 8;
  if (port_.valid() && port_.name() == report_.port) return true;
  return find(bits, rate, parity);
}

// Back in touch for the read-back after the store: only at the rate and format the pass left
// the radio in, a wake-up or two. A radio that does not answer there is not what was written
// (or is gone); a search at other settings would only take the time of a full scan.
bool RadioJob::wakeAsLeft() {
  const CommSettingsRecord left = port_.settings();
  const ExchangeSettings exchange = ExchangeSettingsOf(prefs());
  if (!openPort()) {
    if (port_.threadFailed()) return threadFailed();
    fail(OpenFailureOutcome(port_.lastError()),
         text(report_.port + ": " + QString(port_.lastError()).replace("\r\n", " ")) +
             "; the settings were stored, not verified");
    return false;
  }
  port_.settings() = left;
  if (!port_.startThread()) return threadFailed();
  step("searching at " + QString::number(left.BaudRate) + " bit/s");
  progress_.stage(JobStage::Verifying, 0, 0);
  // The scan's wake-up first, its long pauses giving a radio still storing time; then the
  // manual connection's shorter one. Two scan wake-ups would keep a radio pulled meanwhile on a
  // port without lines (nothing else tells it went) from failing for almost 4 s.
  for (const WakeProfile profile : {WakeProfile::Scan, WakeProfile::Dialog}) {
    if (cancelled()) break;
    const std::string reply = WakeRadio(port_, profile, exchange, progress_.cancelled);
    if (reply.find("Error") != std::string::npos) return true;
  }
  release();
  if (cancelled()) {
    if (!failIfGone("the settings were stored, not verified"))
      fail(JobOutcome::Interrupted, "interrupted after the settings were stored; not verified");
    return false;
  }
  fail(JobOutcome::IoFailure, "the radio did not answer at " + std::to_string(left.BaudRate) +
                                  " bit/s after the store; the settings were stored, not verified");
  return false;
}

// The radio was seen to go: the work ends as a radio lost, naming `what` it had done.
bool RadioJob::failIfGone(const std::string& what) {
  const std::string why = progress_.gone();
  if (why.empty()) return false;
  fail(JobOutcome::IoFailure, "the radio is gone (" + why + "); " + what);
  return true;
}

// Runs that write or verify a radio are kept in the unit history.
bool RadioJob::recorded() const {
  const Command c = settings_.command;
  return settings_.recording.begin &&
         (c == Command::Apply || c == Command::Verify || c == Command::Defaults);
}

void RadioJob::carryOut() {
  if (!report_.read || report_.outcome != JobOutcome::Done) return;
  const bool record = recorded();
  if (record && !settings_.recording.begin(report_, settings_.command))
    return fail(JobOutcome::IoFailure,
                "the unit history could not be written; nothing was written to the radio");
  switch (settings_.command) {
    case Command::Find: break;
    case Command::Read:
      if (settings_.settingsFile) saveSettingsFile();
      break;
    case Command::Diff:
    case Command::Verify:
      if (!report_.changes.empty()) report_.outcome = JobOutcome::Differences;
      break;
    case Command::Apply:
    case Command::Defaults: apply(); break;
  }
  if (record && !settings_.recording.end(report_, settings_.command))
    fail(JobOutcome::IoFailure,
         "the unit history could not be written; the run does not count as passed");
}

// Written as Save Settings writes it: the radio's confirmed values, the file replaced whole.
void RadioJob::saveSettingsFile() {
  std::string path, problem;
  if (!settings_.settingsFile(report_.config, path, problem))
    return fail(JobOutcome::CannotSave, problem);
  std::string refusal;
  if (!ReplaceFile(path, ConfigSnapshot(report_.config), &refusal))
    fail(JobOutcome::CannotSave,
         "unable to write " + path + (refusal.empty() ? "" : ": " + refusal));
  else
    report_.savedAs = path;
}

void RadioJob::apply() {
  RadioConfig& c = report_.config;
  if (report_.changes.empty() && !c.DefaultsPending) {
    progress_.note(report_.port, "nothing to write");
    return;
  }
  if (!reconnect()) return;
  // The replies of the pass tell a refused value from a radio that went away.
  std::string firstBadReply;
  bool badReplySeen = false;
  int exchanges = 0;
  const int total = static_cast<int>(report_.changes.size()) + 1;
  ApplyWatch watch;
  // Ctrl+C ends the pass before its next step; the pass, not the link, decides, so a step it
  // reports as taken went to the radio.
  watch.cancelled = [this] { return cancelled(); };
  watch.sending = [&](const std::string& command) {
    const int done = std::min(++exchanges, total);
    step(QString("writing %1 of %2").arg(done).arg(total));
    progress_.stage(command.starts_with("m>") ? JobStage::Storing : JobStage::Writing, done, total);
  };
  watch.replied = [&](const std::string& reply) {
    // A cancel cuts the exchange short: that is no silence of the radio.
    if (reply.empty() && !cancelled()) progress_.unanswered();
    if (!badReplySeen && (reply.empty() || reply == kErrorReply)) {
      badReplySeen = true;
      firstBadReply = reply;
    }
  };
  // The pass holds the port for its whole length, as the window's does.
  const ApplyResult result = ApplyOnPort(port_, c, ExchangeSettingsOf(prefs()), watch);
  for (const Parameter& p : Parameters())
    if (result.verified.contains(p.field)) report_.written.push_back(p.name);
  report_.stored = result.stored;
  if (result.failed) return reportUnstored(result, badReplySeen && firstBadReply == kErrorReply);
  WriteLogFile("Saving...", true);
  if (cancelled()) {
    if (!failIfGone("written and stored: " + joined(report_.written) + "; not verified"))
      fail(JobOutcome::Interrupted, "interrupted after the settings were stored; not verified");
  } else if (settings_.verify)
    verifyApplied();
}

// A pass that ended before the store ("m>"): what reached the radio, and that it is not stored.
void RadioJob::reportUnstored(const ApplyResult& result, bool refused) {
  std::string what = report_.written.empty()
                         ? "nothing was written"
                         : "written before it stopped (not stored): " + joined(report_.written);
  // A write whose reply did not come in time reached the radio, which may have taken it.
  if (!result.unconfirmed.empty()) {
    std::string commands;
    for (const std::string& c : result.unconfirmed)
      commands += (commands.empty() ? "\"" : ", \"") + c + "\"";
    const std::string sent = commands + " not confirmed (no reply in time)";
    what = report_.written.empty() ? "nothing was confirmed; " + sent : what + "; " + sent;
  }
  if (result.defaultsRestored) what = "the radio took its factory settings (\"m0\"); " + what;
  what += "; the settings were not stored";
  if (failIfGone(what)) return;
  if (cancelled())
    fail(JobOutcome::Interrupted, "interrupted; " + what);
  else if (port_.valid() && refused)
    fail(JobOutcome::Refused, "the radio refused a value (\"Error\"); " + what);
  else
    fail(JobOutcome::IoFailure, "the radio stopped answering during apply; " + what);
}

// Reads the radio again and compares every parameter with what the pass left confirmed.
void RadioJob::verifyApplied() {
  const RadioConfig expected = report_.config;
  release();
  verifying_ = true;
  if (!wakeAsLeft()) return;
  RadioConfig now;
  if (!readRadio(now)) return;
  for (const Parameter& p : Parameters()) {
    const std::optional<int> want = RadioValue(expected, p), have = RadioValue(now, p);
    if (want && want != have) report_.mismatches.push_back({&p, have.value_or(-1), *want});
  }
  report_.config = now;
  report_.verified = report_.mismatches.empty();
  if (!report_.verified) fail(JobOutcome::Differences, "the radio does not hold what was written");
}
