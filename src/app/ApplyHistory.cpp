// SPDX-License-Identifier: Apache-2.0
#include "ApplyHistory.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "HistoryView.h"
#include "JobHistory.h"
#include "ParameterTable.h"

// Builds the run from the record before the pass: the command, the requested changes, the station
// context, then begins it; end() relies on the writer and report this leaves behind.
bool ApplyHistory::begin(const RadioConfig& c, const QString& port) {
  command_ = c.DefaultsPending ? Command::Defaults : Command::Apply;
  // Each begin replaces any earlier writer, so one ApplyHistory holds one run at a time.
  writer_ = std::make_unique<HistoryWriter>(HistoryOfIniFile());
  if (!writer_->open()) {
    error_ = writer_->lastError();
    return false;
  }
  report_ = RadioReport{};
  report_.port = port;
  report_.found = report_.read = true;
  report_.config = c;
  asked_ = RunInputs{};
  for (const Parameter& p : Parameters()) {
    if (!Changed(c, p.field)) continue;
    // Each changed parameter is kept twice: as a change, with -1 when the radio value is unknown,
    // and as a requested set whose source is the window.
    report_.changes.push_back({&p, RadioValue(c, p).value_or(-1), EditedValue(c, p)});
    asked_.sets.push_back({&p, EditedValue(c, p), "the window"});
  }
  RunContext context;
  context.station = IniFileValue("Station=");
  // Without Station= in init.ini the station is the machine's host name.
  if (context.station.isEmpty()) context.station = QSysInfo::machineHostName();
  context.operatorName = IniFileValue("Operator=");
  context.programVersion = QCoreApplication::applicationVersion();
  if (command_ == Command::Defaults) context.profileName = "factory defaults";
  context.slot = port;
  context.inputs = &asked_;
  const RunRecord run = BegunRun(report_, command_, context);
  if (!writer_->beginRun(run)) {
    error_ = writer_->lastError();
    return false;
  }
  // The run id stays in the report so the end is written against the same run.
  report_.runId = run.runId.toStdString();
  return true;
}

bool ApplyHistory::end(const RadioConfig& c, const ApplyResult& result) {
  report_.config = c;
  for (const Parameter& p : Parameters())
    if (result.verified.contains(p.field)) report_.written.push_back(p.name);
  // What was asked and is still not confirmed: the radio did not take it.
  for (const Change& asked : report_.changes)
    if (Changed(c, asked.parameter->field))
      report_.mismatches.push_back({asked.parameter,
                                    RadioValue(c, *asked.parameter).value_or(asked.radio),
                                    EditedValue(c, *asked.parameter)});
  report_.stored = result.stored;
  // One mismatch is enough: with failed false but one mismatch, the outcome is Differences and the
  // problem text depends on whether the pass stored.
  report_.verified = !result.failed && report_.mismatches.empty();
  if (!report_.verified) {
    report_.outcome = JobOutcome::Differences;
    report_.problems.push_back(result.stored ? "the radio does not hold what was written"
                                             : "some settings were not set; not stored");
  }
  if (writer_->endRun(EndedRun(report_, command_))) return true;
  error_ = writer_->lastError();
  return false;
}
