// SPDX-License-Identifier: Apache-2.0
#pragma once
// The unit history on one database connection. Qt SQL connections belong to the thread that
// made them: a store is made, used and destroyed on one thread (the writer's, the window's,
// a command's). The same SQL serves SQLite and PostgreSQL; only the start of a write
// transaction differs (BEGIN IMMEDIATE takes SQLite's write lock at once, so two writers wait
// on the busy timeout instead of failing half-way).
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "HistoryDestination.h"
#include "RunRecord.h"

// The schema this program writes; open() brings an older history up to it.
inline constexpr int kHistoryVersion = 2;

struct RunFilter {
  QString serialNumber, station, result;
  QString since;  // UTC ISO 8601; runs begun at or after it
  int limit = 0;  // 0: every run
};

class HistoryStore {
 public:
  explicit HistoryStore(HistoryDestination destination);
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // Connects and runs the migrations up to `version` (below kHistoryVersion only in tests).
  bool open(int version = kHistoryVersion);
  // Whether the server could not be reached at all (as against a database that refused).
  bool unreachable() const { return unreachable_; }
  QString lastError() const { return error_; }
  int version();

  bool beginRun(const RunRecord& run);
  // Writes the run's end: result, code, reason, what was written and read back, the end time.
  bool endRun(const RunRecord& run);
  // The station's runs still unfinished: a program that ended mid-run (a crash, kill -9) left
  // them. They become ABORTED. Returns how many, or nothing when the history failed.
  std::optional<int> abortUnfinished(const QString& station);
  // The unit's latest PASS; nothing when it has none. `failed` says whether the lookup failed.
  std::optional<RunRecord> lastPass(const QString& serialNumber, bool* failed = nullptr);
  std::optional<std::vector<RunRecord>> runs(const RunFilter& filter);

  QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
  const HistoryDestination& destination() const { return destination_; }

 private:
  bool connect();
  bool migrate(int version);
  bool beginWrite();
  bool commit();
  void rollback();
  bool failed(const QString& what, const QString& why);
  bool withReconnect(const std::function<bool()>& write);

  HistoryDestination destination_;
  QString name_;
  QString error_;
  bool unreachable_ = false;
};
