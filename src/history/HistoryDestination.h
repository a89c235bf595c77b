// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the unit history lives: an SQLite file (history.sqlite beside init.ini unless named)
// or a PostgreSQL server that several benches share.
#include <QString>
#include <optional>

inline constexpr const char* kDefaultHistoryFile = "history.sqlite";

struct HistoryDestination {
  enum class Kind { Sqlite, Postgres } kind = Kind::Sqlite;
  QString file;  // Sqlite
  QString host, user, password, database;
  int port = 5432;
  // How messages name it: the file, or the server without its password.
  QString shown() const;
  bool operator==(const HistoryDestination&) const = default;
};

// history.sqlite in the current folder, beside init.ini.
inline HistoryDestination DefaultHistoryDestination() {
  HistoryDestination d;
  d.file = kDefaultHistoryFile;
  return d;
}

// A file name, or "postgresql://user:password@host:port/db" (user, password and port are
// optional; a "host=/dir" query names a unix socket directory instead of a host). Nothing when
// a URL is malformed; `problem` says why.
std::optional<HistoryDestination> ParseHistoryDestination(const QString& text, QString* problem);
