// SPDX-License-Identifier: Apache-2.0
#pragma once
// A radio's run as the unit history records it: the engine's report turned into a history
// row, and the engine's hook that begins the row before the radio is written and ends it with
// the result.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "HistoryWriter.h"
#include "RadioJob.h"
#include "RunRecord.h"

// What every run of one program shares.
struct RunContext {
  QString station, operatorName, programVersion;
  QString profileName, profileSha256;
  QString slot;  // the station's slot; empty on the command line
  const RunInputs* inputs = nullptr;
};

// Records each run in the writer. The hook is shared by every radio of the program.
JobRecording RecordRuns(HistoryWriter& writer, const RunContext& context);

RunRecord BegunRun(const RadioReport& report, Command command, const RunContext& context);
// The end of the run begun as report.runId: its result, what was written and read back.
RunRecord EndedRun(const RadioReport& report, Command command);

// The values the CSV's row for this radio gives, by parameter name; none without a row.
QJsonObject CsvRowValues(const RadioReport& report, const RunInputs* inputs);
// Parameters read back other than asked: [{"name", "read", "expected"}, ...].
QJsonArray MismatchesJson(const std::vector<Change>& changes);

// The settings the inputs ask of this radio, as a JSON object of parameter names and values.
QString RequestedSettings(const RadioConfig& config, const RunInputs& inputs, Command command);
// Whether two JSON texts of settings ask the same; a text that is no JSON object asks nothing.
bool SameSettings(const QString& a, const QString& b);

// What a station does with a unit it has read.
enum class UnitPlan {
  Write,               // never passed: written and verified
  VerifyOnly,          // its latest PASS was asked the same settings
  WriteOtherSettings,  // it passed, but with other settings: written again
};
// `again` writes a unit that passed with the same settings all the same.
UnitPlan PlanUnit(const std::optional<RunRecord>& lastPass, const QString& requested, bool again);

// SHA-256 in lower-case hex.
QString Sha256Hex(const QByteArray& bytes);
