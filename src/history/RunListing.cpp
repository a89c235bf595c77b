// SPDX-License-Identifier: Apache-2.0
#include "RunListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {
// The order of the CSV header. RunCsvRow writes its 23 cells in this same order and RunJson uses
// the same keys, so a field added to one of them must be added to all three.
const char* const kFields[] = {
    "run_id",          "serial_number", "model",     "banner",       "station",        "operator",
    "program_version", "slot",          "port",      "profile_name", "profile_sha256", "csv_row",
    "requested",       "written",       "read_back", "mismatches",   "stored",         "verified",
    "result",          "code",          "reason",    "started",      "ended"};

// A JSON text kept as the value it holds; an empty one is null.
QJsonValue parsed(const QString& text) {
  // An empty text gives JSON null, so a column that was never filled lists as null rather than as
  // an empty string.
  if (text.isEmpty()) return QJsonValue();
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  if (doc.isObject()) return doc.object();
  if (doc.isArray()) return doc.array();
  // Text that parses as neither an object nor an array, such as text that is not JSON, is kept as
  // a plain string.
  return text;
}

// An unset operator, slot, profile hash or end time lists as null rather than as an empty string.
QJsonValue optional(const QString& text) { return text.isEmpty() ? QJsonValue() : text; }

// Quoted when it holds a separator, a quote or a line break; a leading character that a
// spreadsheet takes for a formula gets an apostrophe before it (a radio may answer anything).
QString cell(QString text) {
  // For example, "-5" becomes "'-5", and "=1,2" becomes "'=1,2", which the next step then quotes
  // because of its comma.
  if (!text.isEmpty() && QString("=+-@\t\r").contains(text.front())) text.prepend('\'');
  if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
    return text;
  // Inner quotes are doubled, so a"b becomes "a""b".
  return '"' + text.replace("\"", "\"\"") + '"';
}
}  // namespace

QJsonObject RunJson(const RunRecord& r) {
  // The code is JSON null until the run has ended, because code stays empty until then.
  return QJsonObject{{"run_id", r.runId},
                     {"serial_number", r.serialNumber},
                     {"model", r.model},
                     {"banner", r.banner},
                     {"station", r.station},
                     {"operator", optional(r.operatorName)},
                     {"program_version", r.programVersion},
                     {"slot", optional(r.slot)},
                     {"port", r.port},
                     {"profile_name", r.profileName},
                     {"profile_sha256", optional(r.profileSha256)},
                     {"csv_row", parsed(r.csvRow)},
                     {"requested", parsed(r.requested)},
                     {"written", parsed(r.written)},
                     {"read_back", parsed(r.readBack)},
                     {"mismatches", parsed(r.mismatches)},
                     {"stored", r.stored},
                     {"verified", r.verified},
                     {"result", r.result},
                     {"code", r.code ? QJsonValue(*r.code) : QJsonValue()},
                     {"reason", r.reason},
                     {"started", r.started},
                     {"ended", optional(r.ended)}};
}

QString RunCsvHeader() {
  QStringList names;
  for (const char* name : kFields) names << name;
  return names.join(',');
}

// The booleans become 1 or 0, and the exit code becomes a bare number, empty when there is none.
// These cells do not pass through cell, so a code of -1 keeps its minus sign without an
// apostrophe.
QString RunCsvRow(const RunRecord& r) {
  const QStringList cells{cell(r.runId),          cell(r.serialNumber),
                          cell(r.model),          cell(r.banner),
                          cell(r.station),        cell(r.operatorName),
                          cell(r.programVersion), cell(r.slot),
                          cell(r.port),           cell(r.profileName),
                          cell(r.profileSha256),  cell(r.csvRow),
                          cell(r.requested),      cell(r.written),
                          cell(r.readBack),       cell(r.mismatches),
                          r.stored ? "1" : "0",   r.verified ? "1" : "0",
                          cell(r.result),         r.code ? QString::number(*r.code) : QString(),
                          cell(r.reason),         cell(r.started),
                          cell(r.ended)};
  return cells.join(',');
}

QString RunLine(const RunRecord& r) {
  // leftJustified pads short values to 8 and 10 characters but does not cut longer ones, so a long
  // serial number shifts the rest of the line. Slot, code and reason are added only when they are
  // present.
  QString line = r.started + "  " + r.serialNumber.leftJustified(8) + "  " +
                 r.result.leftJustified(10) + "  " + r.station;
  if (!r.slot.isEmpty()) line += " " + r.slot;
  if (r.code) line += "  code " + QString::number(*r.code);
  if (!r.reason.isEmpty()) line += "  " + r.reason;
  return line;
}
