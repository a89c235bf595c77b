// SPDX-License-Identifier: Apache-2.0
#include "HistoryStore.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <functional>

#include "PlantedLinks.h"

namespace {
// How long a writer waits for another's write lock (SQLite) or for a server (PostgreSQL).
constexpr int kBusyTimeoutMs = 10000;
constexpr int kConnectTimeoutS = 5;

// Each version's statements, applied in order on open; the same text on both databases.
// Booleans are integers and times UTC text, which both hold the same way.
const std::vector<std::vector<const char*>>& migrations() {
  static const std::vector<std::vector<const char*>> steps = {
      // 1: one row per run of a radio.
      {"CREATE TABLE runs ("
       " run_id VARCHAR(40) PRIMARY KEY,"
       " serial_number VARCHAR(64) NOT NULL,"
       " model VARCHAR(16), banner TEXT,"
       " station VARCHAR(255) NOT NULL, program_version VARCHAR(32),"
       " slot VARCHAR(64), port VARCHAR(255),"
       " profile_name TEXT, profile_sha256 VARCHAR(64), csv_row TEXT,"
       " requested TEXT, written TEXT, read_back TEXT, mismatches TEXT,"
       " stored INTEGER NOT NULL, verified INTEGER NOT NULL,"
       " result VARCHAR(16) NOT NULL, code INTEGER, reason TEXT,"
       " started VARCHAR(32) NOT NULL, ended VARCHAR(32))",
       "CREATE INDEX runs_serial ON runs (serial_number, started)"},
      // 2: the operator at the bench; lookups by date and by station.
      {"ALTER TABLE runs ADD COLUMN operator_name VARCHAR(255)",
       "CREATE INDEX runs_started ON runs (started)",
       "CREATE INDEX runs_station ON runs (station, result)"},
  };
  return steps;
}

constexpr const char* kColumns =
    "run_id, serial_number, model, banner, station, operator_name, program_version, slot, port, "
    "profile_name, profile_sha256, csv_row, requested, written, read_back, mismatches, stored, "
    "verified, result, code, reason, started, ended";

QString connectionName() {
  static QAtomicInt next = 0;
  return "history-" + QString::number(next.fetchAndAddRelaxed(1));
}

QVariant text(const QString& s) { return s.isNull() ? QVariant(QString("")) : QVariant(s); }

QVariant codeOf(const RunRecord& run) {
  return run.code ? QVariant(*run.code) : QVariant(QMetaType::fromType<int>());
}

RunRecord recordOf(const QSqlQuery& q) {
  RunRecord r;
  int i = 0;
  for (QString* field :
       {&r.runId, &r.serialNumber, &r.model, &r.banner, &r.station, &r.operatorName,
        &r.programVersion, &r.slot, &r.port, &r.profileName, &r.profileSha256, &r.csvRow,
        &r.requested, &r.written, &r.readBack, &r.mismatches})
    *field = q.value(i++).toString();
  r.stored = q.value(i++).toInt() != 0;
  r.verified = q.value(i++).toInt() != 0;
  r.result = q.value(i++).toString();
  const QVariant code = q.value(i++);
  if (!code.isNull()) r.code = code.toInt();
  r.reason = q.value(i++).toString();
  r.started = q.value(i++).toString();
  r.ended = q.value(i++).toString();
  return r;
}
}  // namespace

QString NewRunId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString HistoryNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

HistoryStore::HistoryStore(HistoryDestination destination)
    : destination_(std::move(destination)), name_(connectionName()) {}

HistoryStore::~HistoryStore() {
  {
    QSqlDatabase db = database();
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(name_);
}

bool HistoryStore::failed(const QString& what, const QString& why) {
  error_ = what + ": " + why.trimmed();
  return false;
}

bool HistoryStore::connect() {
  const bool sqlite = destination_.kind == HistoryDestination::Kind::Sqlite;
  if (!QSqlDatabase::contains(name_))
    QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name_);
  QSqlDatabase db = database();
  if (!db.isValid()) return failed("the history's database driver is missing", db.driverName());
  if (sqlite) {
    // SQLite creates a missing file: never through a link someone planted beside it.
    std::string target;
    if (const std::string why = FollowOwnLinks(destination_.file.toStdString(), target);
        !why.empty())
      return failed("unable to open the history " + destination_.shown(),
                    QString::fromStdString(why));
    db.setDatabaseName(QString::fromStdString(target));
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=" + QString::number(kBusyTimeoutMs));
  } else {
    db.setHostName(destination_.host);
    db.setPort(destination_.port);
    db.setUserName(destination_.user);
    db.setPassword(destination_.password);
    db.setDatabaseName(destination_.database);
    db.setConnectOptions("connect_timeout=" + QString::number(kConnectTimeoutS));
  }
  if (!db.open()) {
    unreachable_ = !sqlite;
    return failed("unable to open the history " + destination_.shown(), db.lastError().text());
  }
  unreachable_ = false;
  // The server's notices ("already exists, skipping") are no news to the bench.
  if (!sqlite) QSqlQuery(db).exec("SET client_min_messages TO WARNING");
  if (sqlite) {
    QSqlQuery q(db);
    // WAL lets readers (the History view, `history`) go on while a bench writes.
    if (!q.exec("PRAGMA journal_mode=WAL") || !q.next() ||
        q.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0)
      return failed("unable to use the history " + destination_.shown(),
                    q.lastError().text().isEmpty() ? "no WAL journal" : q.lastError().text());
  }
  return true;
}

bool HistoryStore::open(int version) { return connect() && migrate(version); }

bool HistoryStore::beginWrite() {
  QSqlQuery q(database());
  const bool sqlite = destination_.kind == HistoryDestination::Kind::Sqlite;
  if (!q.exec(sqlite ? "BEGIN IMMEDIATE" : "BEGIN"))
    return failed("unable to write the history " + destination_.shown(), q.lastError().text());
  return true;
}

bool HistoryStore::commit() {
  QSqlQuery q(database());
  if (q.exec("COMMIT")) return true;
  const QString why = q.lastError().text();
  rollback();
  return failed("unable to write the history " + destination_.shown(), why);
}

void HistoryStore::rollback() { QSqlQuery(database()).exec("ROLLBACK"); }

int HistoryStore::version() {
  QSqlQuery q(database());
  if (!q.exec("SELECT version FROM schema_version") || !q.next()) return 0;
  return q.value(0).toInt();
}

bool HistoryStore::migrate(int target) {
  if (!beginWrite()) return false;
  QSqlQuery q(database());
  const bool postgres = destination_.kind == HistoryDestination::Kind::Postgres;
  // Two benches opening a new server at once: one creates, the other waits for it.
  const bool ok = (!postgres || q.exec("SELECT pg_advisory_xact_lock(3520)")) &&
                  q.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  if (!ok) {
    const QString why = q.lastError().text();
    rollback();
    return failed("unable to set up the history " + destination_.shown(), why);
  }
  int current = 0;
  if (q.exec("SELECT version FROM schema_version") && q.next()) {
    current = q.value(0).toInt();
  } else if (!q.exec("INSERT INTO schema_version (version) VALUES (0)")) {
    const QString why = q.lastError().text();
    rollback();
    return failed("unable to set up the history " + destination_.shown(), why);
  }
  if (current > kHistoryVersion) {
    rollback();
    return failed("unable to use the history " + destination_.shown(),
                  QString("its schema (version %1) is newer than this program's (version %2)")
                      .arg(current)
                      .arg(kHistoryVersion));
  }
  const auto& steps = migrations();
  for (int v = current + 1; v <= target && v <= static_cast<int>(steps.size()); ++v) {
    for (const char* statement : steps[static_cast<std::size_t>(v - 1)])
      if (!q.exec(statement)) {
        const QString why = q.lastError().text();
        rollback();
        return failed(QString("unable to bring the history to version %1").arg(v), why);
      }
    if (!q.exec("UPDATE schema_version SET version = " + QString::number(v))) {
      const QString why = q.lastError().text();
      rollback();
      return failed("unable to set up the history " + destination_.shown(), why);
    }
  }
  return commit();
}

// A server that went away and came back: the connection is made afresh once and the work
// tried again; a connection that still answers keeps the failure as it is. A begun run that
// reached the server before the answer was lost fails the second time (the run id is taken),
// which leaves the run short of PASS, never doubled; an end written twice writes the same.
bool HistoryStore::withReconnect(const std::function<bool()>& write) {
  if (write()) return true;
  if (destination_.kind != HistoryDestination::Kind::Postgres) return false;
  if (QSqlQuery(database()).exec("SELECT 1")) return false;
  const QString first = error_;
  database().close();
  if (!connect() || !write()) {
    error_ = first;
    return false;
  }
  return true;
}

bool HistoryStore::beginRun(const RunRecord& run) {
  return withReconnect([&] {
    if (!beginWrite()) return false;
    QSqlQuery q(database());
    q.prepare(QString("INSERT INTO runs (") + kColumns +
              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QString* field :
         {&run.runId, &run.serialNumber, &run.model, &run.banner, &run.station, &run.operatorName,
          &run.programVersion, &run.slot, &run.port, &run.profileName, &run.profileSha256,
          &run.csvRow, &run.requested, &run.written, &run.readBack, &run.mismatches})
      q.addBindValue(text(*field));
    q.addBindValue(run.stored ? 1 : 0);
    q.addBindValue(run.verified ? 1 : 0);
    q.addBindValue(run.result);
    q.addBindValue(codeOf(run));
    q.addBindValue(text(run.reason));
    q.addBindValue(run.started);
    q.addBindValue(run.ended.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : run.ended);
    if (!q.exec()) {
      const QString why = q.lastError().text();
      rollback();
      return failed("unable to write the history " + destination_.shown(), why);
    }
    return commit();
  });
}

bool HistoryStore::endRun(const RunRecord& run) {
  return withReconnect([&] {
    if (!beginWrite()) return false;
    QSqlQuery q(database());
    q.prepare(
        "UPDATE runs SET written = ?, read_back = ?, mismatches = ?, stored = ?, verified = ?, "
        "result = ?, code = ?, reason = ?, ended = ? WHERE run_id = ?");
    q.addBindValue(text(run.written));
    q.addBindValue(text(run.readBack));
    q.addBindValue(text(run.mismatches));
    q.addBindValue(run.stored ? 1 : 0);
    q.addBindValue(run.verified ? 1 : 0);
    q.addBindValue(run.result);
    q.addBindValue(codeOf(run));
    q.addBindValue(text(run.reason));
    q.addBindValue(run.ended);
    q.addBindValue(run.runId);
    if (!q.exec() || q.numRowsAffected() != 1) {
      const QString why = q.lastError().isValid() ? q.lastError().text() : "the run was not begun";
      rollback();
      return failed("unable to write the history " + destination_.shown(), why);
    }
    return commit();
  });
}

std::optional<int> HistoryStore::abortUnfinished(const QString& station) {
  int count = 0;
  const bool ok = withReconnect([&] {
    if (!beginWrite()) return false;
    QSqlQuery q(database());
    q.prepare("UPDATE runs SET result = ?, reason = ?, ended = ? WHERE station = ? AND result = ?");
    q.addBindValue(QString(kResultAborted));
    q.addBindValue(QString("the program ended before the run did"));
    q.addBindValue(HistoryNow());
    q.addBindValue(station);
    q.addBindValue(QString(kResultUnfinished));
    if (!q.exec()) {
      const QString why = q.lastError().text();
      rollback();
      return failed("unable to write the history " + destination_.shown(), why);
    }
    count = q.numRowsAffected();
    return commit();
  });
  if (!ok) return std::nullopt;
  return count;
}

std::optional<RunRecord> HistoryStore::lastPass(const QString& serialNumber, bool* failed) {
  RunFilter filter;
  filter.serialNumber = serialNumber;
  filter.result = kResultPass;
  filter.limit = 1;
  const auto found = runs(filter);
  if (failed) *failed = !found;
  if (!found || found->empty()) return std::nullopt;
  return found->front();
}

std::optional<std::vector<RunRecord>> HistoryStore::runs(const RunFilter& filter) {
  QString sql = QString("SELECT ") + kColumns + " FROM runs";
  QStringList where;
  QVariantList values;
  auto match = [&](const char* condition, const QString& value) {
    if (value.isEmpty()) return;
    where << condition;
    values << value;
  };
  match("serial_number = ?", filter.serialNumber);
  match("station = ?", filter.station);
  match("result = ?", filter.result);
  match("started >= ?", filter.since);
  if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
  // The run id settles runs begun in the same millisecond on two benches.
  sql += " ORDER BY started DESC, run_id DESC";
  if (filter.limit > 0) sql += " LIMIT " + QString::number(filter.limit);
  std::vector<RunRecord> found;
  const bool ok = withReconnect([&] {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec())
      return failed("unable to read the history " + destination_.shown(), q.lastError().text());
    found.clear();
    while (q.next()) found.push_back(recordOf(q));
    return true;
  });
  if (!ok) return std::nullopt;
  return found;
}
