// SPDX-License-Identifier: Apache-2.0
#pragma once
// The history tests run on both databases: a file in the test's folder, or a private server
// the test starts itself (PostgresServer.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "HistoryStore.h"
#include "PostgresServer.h"

enum class Driver { Sqlite, Postgres };

inline std::string DriverName(const testing::TestParamInfo<Driver>& info) {
  return info.param == Driver::Sqlite ? "Sqlite" : "Postgres";
}

class HistoryTest : public testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    if (!postgres()) return;
    server_ = std::make_unique<PostgresServer>();
    ASSERT_TRUE(server_->running()) << server_->problem().toStdString();
  }

  bool postgres() const { return GetParam() == Driver::Postgres; }

  // A history of its own: a file in the test's folder, or a database on the server.
  HistoryDestination fresh(const QString& name = "history") {
    if (!postgres()) {
      HistoryDestination d;
      d.file = QDir::currentPath() + "/" + name + ".sqlite";
      return d;
    }
    EXPECT_TRUE(server_->execute("CREATE DATABASE " + name)) << server_->problem().toStdString();
    return server_->destination(name);
  }
  // The same as --history names it.
  QString named(const HistoryDestination& d) const {
    return postgres() ? server_->url(d.database) : d.file;
  }

  std::unique_ptr<PostgresServer> server_;
};

// One statement on a store's own connection.
inline bool Execute(HistoryStore& store, const QString& sql) {
  QSqlQuery q(store.database());
  const bool ok = q.exec(sql);
  EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  return ok;
}

inline RunRecord SampleRun(const QString& station, const QString& serial,
                           const QString& requested = R"({"power":3})") {
  RunRecord r;
  r.runId = NewRunId();
  r.serialNumber = serial;
  r.model = "6310";
  r.station = station;
  r.programVersion = "5.20";
  r.port = "COM1";
  r.profileName = "line.cfg";
  r.requested = requested;
  r.started = HistoryNow();
  return r;
}

inline RunRecord Ended(RunRecord r, const char* result, int code) {
  r.result = result;
  r.code = code;
  r.written = r.requested;
  r.readBack = r.requested;
  r.mismatches = "[]";
  r.stored = r.verified = code == 0;
  r.ended = HistoryNow();
  return r;
}
