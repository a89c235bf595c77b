// SPDX-License-Identifier: Apache-2.0
// The unit history on both databases: the schema's migrations, several writers, runs a
// program left unfinished, and which units a bench writes or only verifies.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>

#include "HistoryFixture.h"
#include "HistoryWriter.h"
#include "JobHistory.h"

namespace {
constexpr int kRunsPerWriter = 60;

std::vector<RunRecord> All(HistoryStore& store, const RunFilter& filter = {}) {
  const auto runs = store.runs(filter);
  EXPECT_TRUE(runs.has_value()) << store.lastError().toStdString();
  return runs.value_or(std::vector<RunRecord>{});
}
}  // namespace

// A history made by each earlier version of the program is brought up to date on open and
// keeps its runs; one made by a newer program is left alone.
TEST_P(HistoryTest, MigratesFromEachEarlierVersion) {
  for (int from = 0; from < kHistoryVersion; ++from) {
    SCOPED_TRACE(from);
    const HistoryDestination d = fresh("from" + QString::number(from));
    {
      HistoryStore old(d);
      ASSERT_TRUE(old.open(from)) << old.lastError().toStdString();
      EXPECT_EQ(old.version(), from);
      if (from >= 1)
        Execute(old,
                "INSERT INTO runs (run_id, serial_number, station, requested, stored, verified, "
                "result, code, started, ended) VALUES ('old', '0A1B2C', 'bench1', "
                "'{\"power\":3}', 1, 1, 'PASS', 0, '2026-01-02T03:04:05.000Z', "
                "'2026-01-02T03:05:00.000Z')");
    }
    HistoryStore now(d);
    ASSERT_TRUE(now.open()) << now.lastError().toStdString();
    EXPECT_EQ(now.version(), kHistoryVersion);
    EXPECT_EQ(now.lastPass("0A1B2C").has_value(), from >= 1);
    RunRecord run = SampleRun("bench2", "0A1B2C");
    run.operatorName = "Ann";
    ASSERT_TRUE(now.beginRun(run)) << now.lastError().toStdString();
    ASSERT_TRUE(now.endRun(Ended(run, kResultPass, 0))) << now.lastError().toStdString();
    const auto pass = now.lastPass("0A1B2C");
    ASSERT_TRUE(pass.has_value());
    EXPECT_EQ(pass->runId, run.runId);
    EXPECT_EQ(pass->operatorName, "Ann");
    EXPECT_TRUE(pass->verified);
    EXPECT_EQ(All(now).size(), from >= 1 ? 2u : 1u);
  }
  const HistoryDestination d = fresh("newer");
  {
    HistoryStore store(d);
    ASSERT_TRUE(store.open());
    Execute(store, "UPDATE schema_version SET version = 99");
  }
  HistoryStore store(d);
  EXPECT_FALSE(store.open());
  EXPECT_TRUE(store.lastError().contains("newer than this program's"))
      << store.lastError().toStdString();
}

// Two programs write one history at once, each its own runs: none waits in vain or fails.
TEST_P(HistoryTest, TwoWriterProcessesShareOneHistory) {
  const HistoryDestination d = fresh();
  std::vector<std::unique_ptr<QProcess>> writers;
  for (const char* station : {"bench1", "bench2"}) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(HISTORY_WRITER_PATH, {named(d), station, QString::number(kRunsPerWriter)});
    writers.push_back(std::move(p));
  }
  for (auto& p : writers) {
    ASSERT_TRUE(p->waitForFinished(100000));
    const QString output = QString::fromLocal8Bit(p->readAll());
    EXPECT_EQ(p->exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("locked", Qt::CaseInsensitive)) << output.toStdString();
  }
  HistoryStore store(d);
  ASSERT_TRUE(store.open());
  for (const char* station : {"bench1", "bench2"}) {
    RunFilter filter;
    filter.station = station;
    filter.result = kResultPass;
    EXPECT_EQ(All(store, filter).size(), static_cast<std::size_t>(kRunsPerWriter)) << station;
  }
}

// A program killed mid-run leaves its run unfinished; the same station's next start marks it
// ABORTED, and leaves the runs of other stations (still going, perhaps) alone. A run whose
// end cannot be written is never PASS.
TEST_P(HistoryTest, UnfinishedRunsBecomeAbortedAndNeverPass) {
  const HistoryDestination d = fresh();
  const RunRecord mine = SampleRun("bench1", "0A1B2C"), theirs = SampleRun("bench2", "0D0E0F");
  {
    HistoryWriter writer(d);
    ASSERT_TRUE(writer.open()) << writer.lastError().toStdString();
    ASSERT_TRUE(writer.beginRun(mine));
    ASSERT_TRUE(writer.beginRun(theirs));
  }
  HistoryWriter writer(d);
  ASSERT_TRUE(writer.open());
  EXPECT_EQ(writer.abortUnfinished("bench1"), 1);
  EXPECT_EQ(writer.abortUnfinished("bench1"), 0);
  HistoryStore reader(d);
  ASSERT_TRUE(reader.open());
  for (const RunRecord& r : All(reader)) {
    EXPECT_EQ(r.result, r.station == "bench1" ? kResultAborted : kResultUnfinished);
    EXPECT_EQ(r.ended.isEmpty(), r.station == "bench2");
  }
  bool failed = true;
  EXPECT_FALSE(writer.lastPass("0A1B2C", &failed).has_value());
  EXPECT_FALSE(failed);

  // The history fails between the begin and the end (a full disk, a server gone): the end is
  // refused and the run stays unfinished, never PASS.
  const RunRecord run = SampleRun("bench1", "0A1B2C");
  ASSERT_TRUE(writer.beginRun(run));
  if (postgres()) {
    ASSERT_TRUE(server_->stop());
  } else {
    Execute(reader,
            "CREATE TRIGGER no_room BEFORE UPDATE ON runs BEGIN SELECT RAISE(ABORT, 'database or "
            "disk is full'); END");
  }
  EXPECT_FALSE(writer.endRun(Ended(run, kResultPass, 0)));
  EXPECT_FALSE(writer.lastError().isEmpty());
  if (postgres()) {
    ASSERT_TRUE(server_->start()) << server_->problem().toStdString();
  } else {
    Execute(reader, "DROP TRIGGER no_room");
  }
  // The writer is back in touch with the server by itself.
  EXPECT_FALSE(writer.lastPass("0A1B2C", &failed).has_value());
  EXPECT_FALSE(failed) << writer.lastError().toStdString();
  EXPECT_EQ(writer.abortUnfinished("bench1"), 1);
}

// Several benches on one history: a unit that passed on one is only verified on the other
// with the same settings; with other settings, or when asked to, it is written again.
TEST_P(HistoryTest, AUnitPassedOnOneBenchIsVerifiedOnlyOnAnother) {
  const HistoryDestination d = fresh();
  HistoryWriter bench1(d), bench2(d);
  ASSERT_TRUE(bench1.open()) << bench1.lastError().toStdString();
  ASSERT_TRUE(bench2.open()) << bench2.lastError().toStdString();
  const QString asked = R"({"power":3,"hop_duration":2})";
  const RunRecord first = SampleRun("bench1", "0A1B2C", asked);
  ASSERT_TRUE(bench1.beginRun(first));
  ASSERT_TRUE(bench1.endRun(Ended(first, kResultPass, 0)));
  // A later FAIL does not hide the PASS before it.
  const RunRecord failing = SampleRun("bench1", "0A1B2C", R"({"power":1})");
  ASSERT_TRUE(bench1.beginRun(failing));
  ASSERT_TRUE(bench1.endRun(Ended(failing, kResultFail, 74)));

  struct Case {
    const char* serial;
    QString requested;
    bool again;
    UnitPlan plan;
  } cases[] = {
      {"0A1B2C", R"({"hop_duration":2,"power":3})", false, UnitPlan::VerifyOnly},
      {"0A1B2C", R"({"hop_duration":2,"power":3})", true, UnitPlan::Write},
      {"0A1B2C", R"({"hop_duration":2,"power":1})", false, UnitPlan::WriteOtherSettings},
      {"0A1B2C", R"({"power":3})", false, UnitPlan::WriteOtherSettings},
      {"0D0E0F", R"({"hop_duration":2,"power":3})", false, UnitPlan::Write},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested.toStdString() + (c.again ? " again" : ""));
    bool failed = true;
    const std::optional<RunRecord> last = bench2.lastPass(c.serial, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(PlanUnit(last, c.requested, c.again), c.plan);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, HistoryTest, testing::Values(Driver::Sqlite, Driver::Postgres),
                         DriverName);

// In a shared sticky folder (/tmp) the history is never opened through another user's link
// planted at its name; through the user's own link it is.
TEST(HistoryFile, ALinkPlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to be made";
  for (const bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "another user's link" : "own link");
    std::filesystem::remove_all("shared");
    std::filesystem::remove_all("owned");
    std::filesystem::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    std::filesystem::create_directory("owned");
    const std::string target = std::filesystem::absolute("owned/history.sqlite");
    std::ofstream(target).flush();  // an empty file is an empty database
    ASSERT_EQ(symlink(target.c_str(), "shared/history.sqlite"), 0);
    if (planted) {
      ASSERT_EQ(lchown("shared/history.sqlite", 65534, 65534), 0);
    }
    HistoryDestination d;
    d.file = "shared/history.sqlite";
    {
      HistoryStore store(d);
      EXPECT_EQ(store.open(), !planted) << store.lastError().toStdString();
    }
    EXPECT_EQ(std::filesystem::file_size(target) > 0, !planted);
  }
}
