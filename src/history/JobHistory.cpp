// SPDX-License-Identifier: Apache-2.0
#include "JobHistory.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "ExitCodes.h"
#include "ParameterTable.h"

namespace {
// The banner is the wake-up reply's first line; a radio's reply is short, a stray one is cut.
constexpr int kMaxBanner = 200;

QString json(const QJsonObject& o) {
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString json(const QJsonArray& a) {
  return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString bannerOf(const std::string& reply) {
  QString text = QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size()));
  text = text.section(QRegularExpression("[\r\n]"), 0, 0, QString::SectionSkipEmpty).trimmed();
  return text.left(kMaxBanner);
}

QString resultOf(JobOutcome outcome) {
  if (outcome == JobOutcome::Done) return kResultPass;
  if (outcome == JobOutcome::Interrupted) return kResultAborted;
  return kResultFail;
}

QString reasonOf(const RadioReport& r) {
  QStringList lines;
  for (const std::string& p : r.problems) lines << QString::fromStdString(p);
  return lines.join("; ");
}

QJsonObject valuesOf(const RadioConfig& c) {
  QJsonObject values;
  for (const Parameter& p : Parameters())
    if (const std::optional<int> v = RadioValue(c, p)) values[p.name] = *v;
  return values;
}

// What the pass wrote: a value read back differently is named with the value sent.
QJsonObject writtenOf(const RadioReport& r) {
  QJsonObject written;
  for (const std::string& name : r.written) {
    const Parameter* p = FindParameter(name);
    if (!p) continue;
    const auto mismatch = std::find_if(r.mismatches.begin(), r.mismatches.end(),
                                       [p](const Change& c) { return c.parameter == p; });
    if (mismatch != r.mismatches.end())
      written[p->name] = mismatch->target;
    else if (const std::optional<int> v = RadioValue(r.config, *p))
      written[p->name] = *v;
  }
  return written;
}
}  // namespace

QJsonObject CsvRowValues(const RadioReport& r, const RunInputs* inputs) {
  QJsonObject row;
  if (!inputs || !inputs->rows) return row;
  const auto found = inputs->rows->find(SerialKey(r.config.SerialNumber));
  if (found == inputs->rows->end()) return row;
  for (const Assignment& a : found->second) row[a.parameter->name] = a.value;
  return row;
}

QJsonArray MismatchesJson(const std::vector<Change>& changes) {
  QJsonArray list;
  for (const Change& c : changes)
    list.append(
        QJsonObject{{"name", c.parameter->name}, {"read", c.radio}, {"expected", c.target}});
  return list;
}

QString Sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString RequestedSettings(const RadioConfig& c, const RunInputs& inputs, Command command) {
  QJsonObject asked;
  auto ask = [&](const Parameter& p) {
    if (Offered(c, p.field)) asked[p.name] = EditedValue(c, p);
  };
  for (const Parameter& p : Parameters())
    if (command == Command::Defaults || (inputs.settingsText && p.filePlace >= 0)) ask(p);
  for (const Assignment& a : inputs.sets) ask(*a.parameter);
  if (inputs.rows)
    if (const auto row = inputs.rows->find(SerialKey(c.SerialNumber)); row != inputs.rows->end())
      for (const Assignment& a : row->second) ask(*a.parameter);
  return json(asked);
}

bool SameSettings(const QString& a, const QString& b) {
  const QJsonDocument x = QJsonDocument::fromJson(a.toUtf8());
  const QJsonDocument y = QJsonDocument::fromJson(b.toUtf8());
  return x.isObject() && y.isObject() && !x.object().isEmpty() && x.object() == y.object();
}

UnitPlan PlanUnit(const std::optional<RunRecord>& lastPass, const QString& requested, bool again) {
  if (!lastPass) return UnitPlan::Write;
  if (!SameSettings(lastPass->requested, requested)) return UnitPlan::WriteOtherSettings;
  return again ? UnitPlan::Write : UnitPlan::VerifyOnly;
}

RunRecord BegunRun(const RadioReport& r, Command command, const RunContext& context) {
  RunRecord run;
  run.runId = NewRunId();
  run.serialNumber = QString::fromStdString(SerialKey(r.config.SerialNumber));
  run.model = QString::number(r.config.RadioModel);
  run.banner = bannerOf(r.radio.reply);
  run.station = context.station;
  run.operatorName = context.operatorName;
  run.programVersion = context.programVersion;
  run.slot = context.slot;
  run.port = r.port;
  run.profileName = context.profileName;
  run.profileSha256 = context.profileSha256;
  run.csvRow = json(CsvRowValues(r, context.inputs));
  static const RunInputs none;
  run.requested = RequestedSettings(r.config, context.inputs ? *context.inputs : none, command);
  run.started = HistoryNow();
  return run;
}

RunRecord EndedRun(const RadioReport& r, Command command) {
  RunRecord run;
  run.runId = QString::fromStdString(r.runId);
  const bool verifyOnly = command == Command::Verify;
  run.written = json(writtenOf(r));
  const bool readBack = verifyOnly || r.verified || !r.mismatches.empty();
  if (readBack) run.readBack = json(valuesOf(r.config));
  run.mismatches = json(MismatchesJson(verifyOnly ? r.changes : r.mismatches));
  run.stored = r.stored;
  run.verified = verifyOnly ? r.outcome == JobOutcome::Done && r.changes.empty() : r.verified;
  run.result = resultOf(r.outcome);
  run.code = ExitCodeOf(r.outcome);
  run.reason = reasonOf(r);
  run.ended = HistoryNow();
  return run;
}

JobRecording RecordRuns(HistoryWriter& writer, const RunContext& context) {
  JobRecording recording;
  recording.begin = [&writer, context](RadioReport& r, Command command) {
    const RunRecord run = BegunRun(r, command, context);
    if (!writer.beginRun(run)) return false;
    r.runId = run.runId.toStdString();
    return true;
  };
  recording.end = [&writer](RadioReport& r, Command command) {
    return writer.endRun(EndedRun(r, command));
  };
  return recording;
}
