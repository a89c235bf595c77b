// SPDX-License-Identifier: Apache-2.0
#include "HistoryCommand.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSysInfo>

#include "ExitCodes.h"
#include "HistoryStore.h"
#include "Preferences.h"
#include "RunListing.h"
#include "WholeFile.h"

namespace {
inline constexpr const char* kHistoryKey = "History=";
inline constexpr const char* kStationKey = "Station=";
inline constexpr const char* kOperatorKey = "Operator=";

// A key that is absent gives an empty string, which the callers treat as not set and replace with
// their own fallback.
QString iniValue(const std::string& iniText, const char* key) {
  const std::optional<std::string> value = GetValue(iniText, key);
  return value ? QString::fromStdString(*value).trimmed() : QString();
}

// DATE as the bench's local date (or date and time) from which on runs are listed, as UTC.
std::optional<QString> sinceOf(const QString& text) {
  // A full date and time is tried first; a bare date is then taken as local midnight. For example,
  // "2026-12-13" on a bench one hour ahead of UTC becomes "2026-12-12T23:00:00.000Z".
  QDateTime at = QDateTime::fromString(text, Qt::ISODate);
  if (!at.isValid()) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    at = day.startOfDay();
  }
  return at.toUTC().toString(Qt::ISODateWithMs);
}

int failureCode(bool unreachable) { return unreachable ? kExitNoRadio : kExitIoError; }
}  // namespace

std::optional<HistoryChoice> ChooseHistory(const QCommandLineParser& p, std::string& problem) {
  std::string ini;
  // An init.ini that cannot be read counts as empty, so only the flags and the defaults apply.
  if (ReadWholeFile(kIniFileName, ini, kMaxIniFileSize) != FileRead::Ok) ini.clear();
  HistoryChoice choice;
  // A flag that is set always beats init.ini, even when its value is empty. An empty result from
  // either source then falls back to the default file.
  QString where = p.isSet("history") ? p.value("history") : iniValue(ini, kHistoryKey);
  if (where.isEmpty()) where = kDefaultHistoryFile;
  QString why;
  const std::optional<HistoryDestination> destination = ParseHistoryDestination(where, &why);
  if (!destination) {
    problem = why.toStdString();
    return std::nullopt;
  }
  choice.destination = *destination;
  choice.station = p.isSet("station") ? p.value("station") : iniValue(ini, kStationKey);
  // Only the station falls back to the host name; the operator may stay empty.
  if (choice.station.isEmpty()) choice.station = QSysInfo::machineHostName();
  choice.operatorName = p.isSet("operator") ? p.value("operator") : iniValue(ini, kOperatorKey);
  return choice;
}

std::optional<int> OpenHistoryWriter(const HistoryChoice& choice,
                                     std::unique_ptr<HistoryWriter>& writer,
                                     const std::function<void(const std::string&)>& err) {
  // The writer is handed to the caller even when opening fails, and the caller keeps ownership of
  // it.
  writer = std::make_unique<HistoryWriter>(choice.destination);
  if (!writer->open()) {
    err(writer->lastError().toStdString() + "; nothing was written to any radio");
    return failureCode(writer->unreachable());
  }
  // The count is nullopt when marking fails. Any count above zero is only a warning, and the run
  // still goes on.
  const std::optional<int> aborted = writer->abortUnfinished(choice.station);
  if (!aborted) {
    err(writer->lastError().toStdString() + "; nothing was written to any radio");
    return kExitIoError;
  }
  if (*aborted > 0)
    err(QString("the history holds %1 run(s) of %2 that never ended; they are marked ABORTED")
            .arg(*aborted)
            .arg(choice.station)
            .toStdString());
  // No exit code means the caller may go on and write radios.
  return std::nullopt;
}

int RunHistoryCommand(const QCommandLineParser& p,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err) {
  // The output format is checked before any file is read, so a usage error costs no I/O.
  if (p.isSet("json") && p.isSet("csv")) {
    err("--json and --csv exclude each other");
    return kExitUsage;
  }
  std::string problem;
  const std::optional<HistoryChoice> choice = ChooseHistory(p, problem);
  if (!choice) {
    err(problem);
    return kExitUsage;
  }
  RunFilter filter;
  // Spaces are removed and the text is uppercased, so "ab 12" becomes the filter "AB12".
  filter.serialNumber = p.value("serial").remove(' ').toUpper();
  // The station filter comes from the flag alone, not from init.ini or the host name, so without
  // --station the runs of every station are listed.
  filter.station = p.isSet("station") ? p.value("station") : QString();
  // The result is uppercased before the check, so "pass" is accepted as PASS.
  filter.result = p.value("result").toUpper();
  if (!filter.result.isEmpty() &&
      !QStringList{kResultPass, kResultFail, kResultAborted, kResultUnfinished}.contains(
          filter.result)) {
    err("--result takes PASS, FAIL, ABORTED or UNFINISHED");
    return kExitUsage;
  }
  if (p.isSet("since")) {
    const std::optional<QString> since = sinceOf(p.value("since"));
    if (!since) {
      err("--since takes a date such as 2026-12-13 (or 2026-12-13T08:00)");
      return kExitUsage;
    }
    filter.since = *since;
  }
  const HistoryDestination& d = choice->destination;
  // A SQLite file that does not exist ends with kExitNoInput before the store opens it.
  if (d.kind == HistoryDestination::Kind::Sqlite && !QFileInfo::exists(d.file)) {
    err("no history at " + d.file.toStdString());
    return kExitNoInput;
  }
  HistoryStore store(d);
  if (!store.open()) {
    err(store.lastError().toStdString());
    return failureCode(store.unreachable());
  }
  // Nothing returned means the query itself failed; an empty list is a normal answer and prints
  // nothing.
  const auto runs = store.runs(filter);
  if (!runs) {
    err(store.lastError().toStdString());
    return kExitIoError;
  }
  // The CSV header is written once, even when no run matches. CSV lines end in CRLF, while JSON
  // and plain lines end in LF.
  if (p.isSet("csv")) out(RunCsvHeader().toStdString() + "\r\n");
  for (const RunRecord& run : *runs) {
    if (p.isSet("json"))
      out(QJsonDocument(RunJson(run)).toJson(QJsonDocument::Compact).toStdString() + "\n");
    else if (p.isSet("csv"))
      out(RunCsvRow(run).toStdString() + "\r\n");
    else
      out(RunLine(run).toStdString() + "\n");
  }
  return kExitOk;
}
