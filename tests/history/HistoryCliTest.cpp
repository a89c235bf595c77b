// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli against simulated radios, recording its runs in the unit history on both
// databases: what it records, `history`'s listings, a run killed mid-way, and a history that
// cannot be written (never a PASS).
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QProcess>
#include <filesystem>

#include "CliProcess.h"
#include "HistoryFixture.h"
#include "RadiosimProcess.h"
#include "TestDirectory.h"
#include "WaitUntil.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE, as Save Settings writes them.
constexpr const char* kFactory6310 =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

std::vector<RunRecord> Runs(const HistoryDestination& d) {
  HistoryStore store(d);
  EXPECT_TRUE(store.open()) << store.lastError().toStdString();
  return store.runs({}).value_or(std::vector<RunRecord>{});
}

// The test's folder, where qlwizard-cli keeps its files, open to the unprivileged user that
// runs it in the read-only case.
void openToEveryone() {
  for (auto p = std::filesystem::current_path(); p != p.root_path(); p = p.parent_path())
    if (p.string().starts_with(std::filesystem::temp_directory_path().string() + "/"))
      ::chmod(p.c_str(), 0777);
}
}  // namespace

// apply and verify record a row each; history lists them as people, scripts and spreadsheets
// read them, newest first, and filters them.
TEST_P(HistoryTest, TheToolRecordsEveryRunThatWritesOrVerifies) {
  const ScopedVirtualTime time;  // its radios are all simulated
  const HistoryDestination d = fresh();
  WritePortMap("COM1=sim:serial=0A1B2C,paced=0\n");
  const std::string profile = WithValue(kFactory6310, kHopDurationPlace, 120);
  writeRaw("line.cfg", profile);
  const CliRun apply = RunCli({"apply", "line.cfg", "--port", "COM1", "--history", named(d),
                               "--station", "bench1", "--operator", "Ann"});
  ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
  // Each run of the tool has a fresh simulated radio: it does not hold what was applied.
  const CliRun verify =
      RunCli({"verify", "line.cfg", "--port", "COM1", "--history", named(d), "--station", "=2+3"});
  EXPECT_EQ(verify.code, 1) << verify.err.toStdString();

  const CliRun listed = RunCli({"history", "--history", named(d), "--json"});
  ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
  const std::vector<QJsonObject> runs = JsonLines(listed.out);
  ASSERT_EQ(runs.size(), 2u);
  const QJsonObject& verified = runs[0];
  const QJsonObject& applied = runs[1];
  EXPECT_EQ(applied["serial_number"].toString(), "0A1B2C");
  EXPECT_EQ(applied["result"].toString(), "PASS");
  EXPECT_EQ(applied["code"].toInt(-1), 0);
  EXPECT_EQ(applied["station"].toString(), "bench1");
  EXPECT_EQ(applied["operator"].toString(), "Ann");
  EXPECT_EQ(applied["port"].toString(), "COM1");
  EXPECT_EQ(applied["profile_name"].toString(), "line.cfg");
  EXPECT_EQ(applied["profile_sha256"].toString(),
            QCryptographicHash::hash(QByteArray::fromStdString(profile), QCryptographicHash::Sha256)
                .toHex());
  EXPECT_EQ(applied["requested"].toObject()["hop_duration"].toInt(), 120);
  EXPECT_EQ(applied["written"].toObject(), (QJsonObject{{"hop_duration", 120}}));
  EXPECT_EQ(applied["read_back"].toObject()["hop_duration"].toInt(), 120);
  EXPECT_TRUE(applied["stored"].toBool());
  EXPECT_TRUE(applied["verified"].toBool());
  EXPECT_LE(applied["started"].toString(), applied["ended"].toString());
  EXPECT_TRUE(applied["started"].toString().endsWith('Z'));
  EXPECT_EQ(verified["result"].toString(), "FAIL");
  EXPECT_EQ(verified["code"].toInt(), 1);
  EXPECT_FALSE(verified["verified"].toBool());
  EXPECT_TRUE(verified["written"].toObject().isEmpty());
  EXPECT_EQ(verified["mismatches"].toArray().first().toObject(),
            (QJsonObject{{"name", "hop_duration"}, {"read", 144}, {"expected", 120}}));

  struct Filter {
    QStringList args;
    std::size_t runs;
  } filters[] = {
      {{"--serial", "0a 1b 2c"}, 2}, {{"--serial", "0D0E0F"}, 0},    {{"--result", "PASS"}, 1},
      {{"--station", "bench1"}, 1},  {{"--since", "2000-01-01"}, 2}, {{"--since", "2999-01-01"}, 0},
  };
  for (const Filter& f : filters) {
    const CliRun run = RunCli(QStringList{"history", "--history", named(d), "--json"} + f.args);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(JsonLines(run.out).size(), f.runs) << f.args.join(' ').toStdString();
  }
  const CliRun csv = RunCli({"history", "--history", named(d), "--csv"});
  ASSERT_EQ(csv.code, 0);
  const QStringList lines = csv.out.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("run_id,serial_number,")) << lines[0].toStdString();
  // A station name a spreadsheet would compute stays text.
  EXPECT_TRUE(lines[1].contains(",'=2+3,")) << lines[1].toStdString();
  for (const QStringList& bad : {QStringList{"--result", "MAYBE"}, QStringList{"--since", "soon"},
                                 QStringList{"--json", "--csv"}})
    EXPECT_EQ(RunCli(QStringList{"history", "--history", named(d)} + bad).code, 64);
  EXPECT_EQ(RunCli({"read", "--serial", "0A1B2C"}).code, 64);
}

// A run killed after it was begun (kill -9, a crash) is unfinished in the history; the
// station's next start marks it ABORTED.
TEST_P(HistoryTest, ARunKilledMidWayIsAbortedOnTheNextStart) {
  const HistoryDestination d = fresh();
  WritePortMap("COM1=sim:serial=0A1B2C\n");
  writeRaw("line.cfg", WithValue(kFactory6310, kHopDurationPlace, 120));
  const QStringList args{"apply",     "line.cfg", "--port",    "COM1",
                         "--history", named(d),   "--station", "bench1"};
  QProcess p;
  p.start(CLI_PATH, args);
  ASSERT_TRUE(p.waitForStarted());
  HistoryStore store(d);
  auto begun = [&] {
    if (!store.database().isOpen() && !store.open()) return false;
    const auto runs = store.runs({});
    return runs && !runs->empty();
  };
  ASSERT_TRUE(WaitUntil(begun, 60000));
  SignalChild(p, SIGKILL);
  p.waitForFinished();
  ASSERT_EQ(Runs(d).size(), 1u);
  EXPECT_EQ(Runs(d)[0].result, kResultUnfinished);
  const CliRun next = RunCli(args);
  EXPECT_EQ(next.code, 0) << next.err.toStdString();
  EXPECT_TRUE(next.err.contains("marked ABORTED")) << next.err.toStdString();
  const std::vector<RunRecord> runs = Runs(d);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].result, kResultPass);
  EXPECT_EQ(runs[1].result, kResultAborted);
}

// A history that cannot be written never lets a run pass: before the run nothing is written
// to the radio; after it, the run ends with 74 and its row is never PASS.
TEST_P(HistoryTest, AHistoryThatCannotBeWrittenNeverLeavesAPass) {
  const ScopedVirtualTime time;  // its radios are all simulated
  WritePortMap("COM1=sim:serial=0A1B2C,paced=0\n");
  writeRaw("line.cfg", WithValue(kFactory6310, kHopDurationPlace, 120));
  auto full = [this](const HistoryDestination& d, const char* when) {
    HistoryStore store(d);
    ASSERT_TRUE(store.open()) << store.lastError().toStdString();
    if (!postgres()) {
      Execute(store, QString("CREATE TRIGGER no_room BEFORE %1 ON runs BEGIN SELECT RAISE(ABORT, "
                             "'database or disk is full'); END")
                         .arg(when));
      return;
    }
    ASSERT_TRUE(
        server_->execute("CREATE FUNCTION no_room() RETURNS trigger LANGUAGE plpgsql AS $$ "
                         "BEGIN RAISE EXCEPTION 'could not extend file: No space left on "
                         "device' USING ERRCODE = 'disk_full'; END $$",
                         d.database));
    ASSERT_TRUE(server_->execute(
        QString("CREATE TRIGGER no_room BEFORE %1 ON runs FOR EACH ROW EXECUTE FUNCTION no_room()")
            .arg(when),
        d.database));
  };
  auto readOnly = [this](const HistoryDestination& d) {
    {
      HistoryStore store(d);
      ASSERT_TRUE(store.open());
    }
    if (postgres())
      ASSERT_TRUE(server_->execute("ALTER DATABASE " + d.database +
                                   " SET default_transaction_read_only = on"));
    else
      ::chmod(d.file.toLocal8Bit().constData(), 0444);
  };
  struct Case {
    const char* name;
    bool sqlite, postgres;
    std::function<void(const HistoryDestination&)> fault;
    int code;
    const char* said;
    const char* left;  // what the history holds of the run afterwards; empty: no row
  } cases[] = {
      {"nospace", true, true, [&](const HistoryDestination& d) { full(d, "INSERT"); }, 74,
       "nothing was written to the radio", ""},
      {"nospaceatend", true, true, [&](const HistoryDestination& d) { full(d, "UPDATE"); }, 74,
       "does not count as passed", kResultUnfinished},
      {"readonly", true, true, readOnly, 74, "nothing was written to any radio", ""},
      {"down", false, true, [this](const HistoryDestination&) { ASSERT_TRUE(server_->stop()); }, 69,
       "nothing was written to any radio", ""},
  };
  for (const Case& c : cases) {
    if (!(postgres() ? c.postgres : c.sqlite)) continue;
    SCOPED_TRACE(c.name);
    const HistoryDestination d = fresh(c.name);
    c.fault(d);
    QStringList args{"apply", "line.cfg", "--port", "COM1", "--history", named(d), "--json"};
    // Root writes any file: the read-only file is tried by an unprivileged user.
    const bool asNobody = ::geteuid() == 0 && std::string(c.name) == "readonly" && !postgres();
    if (asNobody) openToEveryone();
    const CliRun run = asNobody
                           ? RunCli(QStringList{"-u", "nobody", "--", CLI_PATH} + args, "runuser")
                           : RunCli(args);
    EXPECT_EQ(run.code, c.code) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
    for (const QJsonObject& radio : JsonLines(run.out)) EXPECT_NE(radio["code"].toInt(), 0);
    if (postgres() && !server_->running()) {
      ASSERT_TRUE(server_->start());
    }
    if (postgres())
      server_->execute("ALTER DATABASE " + d.database + " SET default_transaction_read_only = off");
    const std::vector<RunRecord> runs = Runs(d);
    EXPECT_EQ(runs.size(), std::string(c.left).empty() ? 0u : 1u);
    for (const RunRecord& r : runs) EXPECT_EQ(r.result, c.left);
  }
}

// Benches sharing one history: a unit that passed on one is verified only on the other with
// the same profile, and written with another; a history that fails stops the station (74).
TEST_P(HistoryTest, StationsShareOneHistoryAndEachUnitIsWrittenOnce) {
  const HistoryDestination d = fresh();
  RadiosimProcess radio({"--paced=0", "--serial=0A1B2C", "--escape=unlimited"});
  WritePortMap("COM1=" + radio.path() + "\n");
  writeRaw("init.ini", "FastReplies=1\r\n");
  writeRaw("line.cfg", WithValue(kFactory6310, kPowerPlace, 0));
  writeRaw("other.cfg", WithValue(WithValue(kFactory6310, kPowerPlace, 0), kHopDurationPlace, 120));
  auto serve = [&](const char* profile, const char* bench) {
    QProcess station;
    station.start(CLI_PATH, {"station", profile, "--ports", "COM1", "--json", "--history", named(d),
                             "--station", bench});
    QString out, err;
    WaitUntil(
        [&] {
          out += QString::fromLocal8Bit(station.readAllStandardOutput());
          err += QString::fromLocal8Bit(station.readAllStandardError());
          return out.contains('\n') || station.state() == QProcess::NotRunning;
        },
        90000);
    SignalChild(station, SIGINT);
    station.waitForFinished(60000);
    out += QString::fromLocal8Bit(station.readAllStandardOutput());
    err += QString::fromLocal8Bit(station.readAllStandardError());
    return std::tuple{station.exitCode(), JsonLines(out), err};
  };
  struct Step {
    const char* profile;
    const char* bench;
    bool provisioned;
    const char* said;
  } steps[] = {
      {"line.cfg", "bench1", true, ""},
      {"line.cfg", "bench2", false, ""},
      {"other.cfg", "bench2", true, "with other settings; it is written again"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.profile) + " on " + s.bench);
    const auto [code, units, err] = serve(s.profile, s.bench);
    EXPECT_EQ(code, 0) << err.toStdString();
    ASSERT_EQ(units.size(), 1u) << err.toStdString();
    EXPECT_EQ(units[0]["code"].toInt(-1), 0) << units[0]["reason"].toString().toStdString();
    EXPECT_EQ(units[0]["provisioned"].toBool(), s.provisioned);
    EXPECT_TRUE(units[0]["verified"].toBool());
    EXPECT_TRUE(err.contains(s.said)) << err.toStdString();
  }
  std::vector<RunRecord> runs = Runs(d);
  ASSERT_EQ(runs.size(), 3u);
  for (const RunRecord& r : runs) {
    EXPECT_EQ(r.result, kResultPass);
    EXPECT_EQ(r.slot, "COM1");
  }
  EXPECT_EQ(runs[1].written, "{}");
  EXPECT_EQ(runs[0].written, R"({"hop_duration":120})");

  // The history refuses the next run: the unit fails with nothing written, and the station
  // ends by itself.
  {
    HistoryStore store(d);
    ASSERT_TRUE(store.open());
    if (postgres()) {
      ASSERT_TRUE(
          server_->execute("CREATE FUNCTION no_room() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN RAISE EXCEPTION 'No space left on device' USING "
                           "ERRCODE = 'disk_full'; END $$",
                           d.database));
      ASSERT_TRUE(server_->execute(
          "CREATE TRIGGER no_room BEFORE INSERT ON runs FOR EACH ROW EXECUTE FUNCTION no_room()",
          d.database));
    } else {
      Execute(store,
              "CREATE TRIGGER no_room BEFORE INSERT ON runs BEGIN SELECT RAISE(ABORT, 'database "
              "or disk is full'); END");
    }
  }
  QProcess station;
  station.start(CLI_PATH, {"station", "line.cfg", "--ports", "COM1", "--json", "--history",
                           named(d), "--again"});
  ASSERT_TRUE(station.waitForFinished(90000));
  const QString err = QString::fromLocal8Bit(station.readAllStandardError());
  EXPECT_EQ(station.exitCode(), 74) << err.toStdString();
  EXPECT_TRUE(err.contains("no new unit starts")) << err.toStdString();
  const std::vector<QJsonObject> units =
      JsonLines(QString::fromLocal8Bit(station.readAllStandardOutput()));
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]["code"].toInt(), 74);
  EXPECT_FALSE(units[0]["provisioned"].toBool() && units[0]["verified"].toBool());
  EXPECT_EQ(Runs(d).size(), 3u);
}
