// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli station through the binary against radiosim on pseudo-terminals: radios plugged
// in and out one after another, each provisioned once and reported; the report file parsed back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "CliProcess.h"
#include "CsvRecords.h"
#include "RadiosimProcess.h"
#include "ScreenModel.h"
#include "TestDirectory.h"
#include "UnitReport.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE with the power at 0.
constexpr const char* kProfile =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,0,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

// A station running as a child, its stdout and stderr collected as they come.
class StationRun {
 public:
  // The word station goes before the caller's arguments. A child that never starts shows up later,
  // when waitFor returns false on a NotRunning state.
  explicit StationRun(const QStringList& args) {
    process_.start(CLI_PATH, QStringList{"station"} + args);
    process_.waitForStarted();
  }
  // A station still running when the test ends, for instance after a failed ASSERT, is killed and
  // waited for, so no child outlives its test.
  ~StationRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  // Waits until the condition holds on what was printed; false after `ms`.
  bool waitFor(const std::function<bool()>& done, int ms = 90000) {
    QElapsedTimer clock;
    clock.start();
    // The condition is checked before each read, so one that already holds returns at once.
    // Otherwise each turn waits up to 100 ms and appends whatever both streams have.
    while (!done()) {
      // A child that has ended can print nothing more, so the wait ends false at once instead of
      // using up the timeout.
      if (clock.elapsed() > ms || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
      out_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
      err_ += QString::fromLocal8Bit(process_.readAllStandardError());
    }
    return true;
  }
  std::vector<QJsonObject> units() const { return JsonLines(out_); }
  // Counts newlines on stdout: n units means n complete lines. A line still being written counts
  // only once its newline has arrived.
  bool waitForUnits(std::size_t n) {
    return waitFor([&] { return out_.count('\n') >= static_cast<qsizetype>(n); });
  }
  // Ctrl+C, then the exit code (-1 when it did not end by itself).
  int interrupt() {
    // SignalChild sends nothing to a child that has already ended. A timeout or an end by signal
    // gives -1. Output left in the pipes is collected after the end, so units() sees the last
    // lines.
    SignalChild(process_, SIGINT);
    if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit)
      return -1;
    out_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    err_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return process_.exitCode();
  }
  // Waits for it to end by itself; its exit code, or -1 when it did not end.
  int finished(int ms = 90000) {
    // The condition never holds, so this only reads until the child ends or ms passes. A child
    // still running after that counts as -1.
    waitFor([] { return false; }, ms);
    if (process_.state() != QProcess::NotRunning || process_.exitStatus() != QProcess::NormalExit)
      return -1;
    out_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    err_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return process_.exitCode();
  }
  const QString& err() const { return err_; }
  // The slot's last progress line begins with the text.
  bool slotSays(const QString& slot, const QString& text) const {
    // Walks stderr from the last line back and answers from the first line carrying the slot's
    // prefix. An older "waiting for a radio" therefore no longer counts once a newer line for that
    // slot exists. For "COM1" and the line "COM1: done", mid(6) gives "done".
    const QStringList lines = err_.split('\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
      if (line->startsWith(slot + ": ")) return line->mid(slot.size() + 2).startsWith(text);
    return false;
  }

 private:
  QProcess process_;
  QString out_, err_;
};

// Radiosims unplugged at first, as COM1.. of the port map.
std::vector<std::unique_ptr<RadiosimProcess>> radios(const std::vector<std::string>& serials) {
  // Each radiosim starts powered off with --paced=0. The n-th radio becomes COMn in comports.ini,
  // so sims[n-1] is the radio on COMn.
  std::vector<std::unique_ptr<RadiosimProcess>> all;
  std::string map;
  for (const std::string& serial : serials) {
    all.push_back(std::make_unique<RadiosimProcess>(
        std::vector<std::string>{"--power=0", "--paced=0", "--serial=" + serial}));
    map += "COM" + std::to_string(all.size()) + "=" + all.back()->path() + "\n";
  }
  WritePortMap(map);
  return all;
}
}  // namespace

TEST(CliStationSlow, RadiosPluggedInOneAfterAnotherAreProvisionedOnceAndReported) {
  auto sims = radios({"000001", "000002", "000003"});
  writeRaw("unit.cfg", kProfile);
  writeRaw("units.csv", "serial_number,network_number\n000001,1\n000002,2\n000003,3\n");
  // --fast as for the other commands (FastReplies=1 in init.ini does the same, below).
  StationRun station({"unit.cfg", "--values", "units.csv", "--report", "report.jsonl", "--json",
                      "--ports", "COM1,COM2,COM3", "--fast", "--station", "bench-7"});
  // Each radio in turn, then the second again.
  std::size_t seen = 0;
  // The order 1, 2, 3, 2 ends with a radio seen a second time. After power=0 the test waits for
  // that slot to say it is waiting again before the next radio is plugged in.
  for (int n : {1, 2, 3, 2}) {
    SCOPED_TRACE(n);
    RadiosimProcess& radio = *sims[static_cast<std::size_t>(n - 1)];
    ASSERT_TRUE(radio.control("power=1"));
    // seen is raised before the call, so the first plug-in waits for one stdout line and the
    // fourth for four.
    ASSERT_TRUE(station.waitForUnits(++seen)) << station.err().toStdString();
    ASSERT_TRUE(radio.control("power=0"));
    const QString slot = QString("COM%1").arg(n);
    ASSERT_TRUE(station.waitFor([&] { return station.slotSays(slot, "waiting for a radio"); }))
        << station.err().toStdString();
  }
  // When every unit has passed, Ctrl+C ends the station with 0.
  EXPECT_EQ(station.interrupt(), 0) << station.err().toStdString();

  const std::vector<QJsonObject> units = station.units();
  ASSERT_EQ(units.size(), 4u);
  // The first three lines are the first visit of each radio. Their written list holds the CSV
  // row's network_number followed by power=0.
  for (std::size_t i = 0; i < 3; ++i) {
    const QJsonObject& u = units[i];
    SCOPED_TRACE(u["slot"].toString().toStdString());
    EXPECT_EQ(u["slot"].toString(), QString("COM%1").arg(i + 1));
    EXPECT_EQ(u["serial_number"].toString(), QString("00000%1").arg(i + 1));
    EXPECT_EQ(u["code"].toInt(-1), 0) << u["reason"].toString().toStdString();
    EXPECT_TRUE(u["provisioned"].toBool());
    EXPECT_TRUE(u["verified"].toBool());
    EXPECT_EQ(Strings(u["written"]),
              (QStringList{QString("network_number=%1").arg(i + 1), "power=0"}));
  }
  // What names the unit beyond the radio: the bench, the program, the profile's bytes, its row.
  const QString version = RunCli({"--version"}).out.trimmed().section(' ', 1);
  // The version is the second space-separated word of --version's output. An empty one would let
  // the comparison below pass against an empty field.
  ASSERT_FALSE(version.isEmpty());
  // The hex SHA-256 of the exact bytes written to unit.cfg. Each unit's line must carry it beside
  // the profile's name.
  const QString sha256 =
      QString::fromLatin1(QCryptographicHash::hash(kProfile, QCryptographicHash::Sha256).toHex());
  for (const QJsonObject& u : units) {
    SCOPED_TRACE(u["serial_number"].toString().toStdString());
    // The serial numbers 000001 to 000003 read as 1 to 3, which is also each unit's CSV
    // network_number. The revisited 000002 gives 2 again.
    const int row = u["serial_number"].toString().toInt();
    const std::pair<const char*, QJsonValue> fields[] = {
        {"station", "bench-7"},
        {"version", version},
        {"profile", "unit.cfg"},
        {"profile_sha256", sha256},
        {"values", QJsonObject{{"network_number", row}}},
        {"mismatches", QJsonArray()},
    };
    // QJsonValue comparison checks type as well as value. values must therefore come back as an
    // object holding the number, not as text.
    for (const auto& [name, value] : fields) EXPECT_EQ(u[name], value) << name;
    // Each time comes in two forms. The _utc one must end in Z, and once parsed with milliseconds
    // both forms must name the same instant, whatever offset the plain one carries.
    for (const char* name : {"start", "end"}) {
      const QString utc = u[QString(name) + "_utc"].toString();
      EXPECT_TRUE(utc.endsWith('Z')) << utc.toStdString();
      EXPECT_EQ(QDateTime::fromString(utc, Qt::ISODateWithMs),
                QDateTime::fromString(u[name].toString(), Qt::ISODateWithMs))
          << name;
    }
  }
  // The fourth line is 000002 seen again: code 0, not provisioned, nothing written.
  EXPECT_EQ(units[3]["serial_number"].toString(), "000002");
  EXPECT_EQ(units[3]["code"].toInt(-1), 0);
  EXPECT_FALSE(units[3]["provisioned"].toBool());
  EXPECT_TRUE(Strings(units[3]["written"]).isEmpty());

  // The report file holds the same lines as stdout.
  const std::vector<QJsonObject> reported =
      JsonLines(QString::fromStdString(readRaw("report.jsonl")));
  // report.jsonl must hold the same objects as stdout, in the same order.
  ASSERT_EQ(reported.size(), units.size());
  for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(reported[i], units[i]);
  // With --fast the log names replies that end at the prompt, and never the 150 ms silence rule.
  EXPECT_NE(readRaw("logfile.dat").find("Replies end at the radio's prompt"), std::string::npos);
  EXPECT_EQ(readRaw("logfile.dat").find("Replies end after 150 ms of silence"), std::string::npos);
}

// 000009 on COM1 has no CSV row. 000001 on COM2 is pulled while it is being written. 000002 on
// COM3 passes.
TEST(CliStationSlow, AUnitWithoutARowIsUntouchedAndOnePulledMidApplyFails74WhileAnotherPasses) {
  auto sims = radios({"000009", "000001", "000002"});
  writeRaw("unit.cfg", "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,");
  writeRaw("units.csv", "serial_number,network_number\n000001,1\n000002,2\n");
  StationRun station(
      {"unit.cfg", "--values", "units.csv", "--report", "report.csv", "--ports", "COM1,COM2,COM3"});
  // COM1 ends before the other two radios are powered, so its no-row outcome is settled first, on
  // its own.
  ASSERT_TRUE(sims[0]->control("power=1"));
  ASSERT_TRUE(station.waitFor([&] { return station.slotSays("COM1", "done"); }))
      << station.err().toStdString();
  ASSERT_TRUE(sims[1]->control("power=1"));
  ASSERT_TRUE(sims[2]->control("power=1"));
  // "writing 2 of" shows that COM2 is past its first write. Cutting its power now leaves it
  // mid-apply with something already written, which the report's written column must show.
  ASSERT_TRUE(station.waitFor([&] { return station.slotSays("COM2", "writing 2 of"); }))
      << station.err().toStdString();
  ASSERT_TRUE(sims[1]->control("power=0"));
  // COM2's "done" is matched anywhere in stderr because newer COM2 lines may follow it. COM3 must
  // say done in its latest line.
  ASSERT_TRUE(station.waitFor([&] {
    return station.err().contains("COM2: done") && station.slotSays("COM3", "done");
  })) << station.err().toStdString();
  // With one unit failed with 74, the station's ending on Ctrl+C is 74 rather than 0.
  EXPECT_EQ(station.interrupt(), 74) << station.err().toStdString();

  // The report parsed back as a spreadsheet reads it: a header, then a row per unit.
  std::vector<CsvRecord> records;
  // ASSERT_FALSE takes a false return as the report having been read without error.
  ASSERT_FALSE(ReadCsvRecords(readRaw("report.csv"), records));
  ASSERT_EQ(records.size(), 4u);
  const std::vector<std::string>& header = records[0].fields;
  // Gives a name's index in the header, or header.size() when the name is absent. fields.at then
  // throws and fails the test instead of reading past the row.
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  // Rows are keyed by serial number, so the checks do not depend on the order in which the slots
  // finished.
  std::map<std::string, std::map<std::string, std::string>> units;  // by serial number
  for (std::size_t r = 1; r < records.size(); ++r)
    for (const char* name : {"code", "written", "reason", "provisioned", "values", "station"})
      units[records[r].fields.at(column("serial_number"))][name] =
          records[r].fields.at(column(name));
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units["000009"]["code"], "65");
  EXPECT_EQ(units["000009"]["written"], "");
  EXPECT_NE(units["000009"]["reason"].find("has no row"), std::string::npos);
  EXPECT_EQ(units["000001"]["code"], "74");
  EXPECT_NE(units["000001"]["written"].find("network_number="), std::string::npos);
  EXPECT_NE(units["000001"]["reason"].find("is gone (no reply)"), std::string::npos);
  EXPECT_EQ(units["000002"]["code"], "0");
  EXPECT_EQ(units["000002"]["values"], "network_number=2");
  EXPECT_EQ(units["000009"]["values"], "") << "no row, no values";
  EXPECT_EQ(units["000002"]["station"], QSysInfo::machineHostName().toStdString())
      << "without --station the host's name";
}

// Each case must end before anything reaches stdout. The expected codes are 64 for wrong
// arguments, 66 for a missing input file and 73 for a report path that is a symbolic link.
TEST(CliStation, InputsThatCannotServeEndItBeforeAnyPortIsOpened) {
  WritePortMap("COM1=sim\n");
  writeRaw("unit.cfg", kProfile);
  // planted.jsonl points at unit.cfg. Refusing it as a report must leave the profile's bytes as
  // written, which is checked after the loop.
  std::filesystem::create_symlink("unit.cfg", "planted.jsonl");
  struct Case {
    QStringList args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {{"station"}, 64, "takes one settings file"},
      {{"station", "unit.cfg", "--port", "COM1"}, 64, "--port does not go with station"},
      {{"station", "unit.cfg", "--ports", "COM1", "--all"}, 64, "exclude each other"},
      {{"station", "unit.cfg", "--ports", "COM7"}, 64, "not a port of the port map"},
      {{"apply", "unit.cfg", "--again"}, 64, "go with station only"},
      {{"station", "missing.cfg"}, 66, "missing.cfg"},
      {{"station", "unit.cfg", "--values", "missing.csv"}, 66, "missing.csv"},
      {{"station", "unit.cfg", "--report", "planted.jsonl"}, 73, "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, c.code) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
  EXPECT_EQ(readRaw("unit.cfg"), kProfile) << "the link's target is untouched";
  // station --help prints the station usage on stdout and ends with 0.
  const CliRun help = RunCli({"station", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains("Usage: qlwizard-cli station PROFILE.cfg"));
}

TEST(CliStationSlow, CtrlCMidUnitReportsItInterruptedAndEndsWith130) {
  auto sims = radios({"000001"});
  writeRaw("unit.cfg", "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,");
  StationRun station({"unit.cfg", "--json", "--report", "report.jsonl", "--ports", "COM1"});
  // A single radio. Ctrl+C comes while it is being written, so the unit is reported with 130,
  // unverified, in both stdout and report.jsonl.
  ASSERT_TRUE(sims[0]->control("power=1"));
  ASSERT_TRUE(station.waitFor([&] { return station.slotSays("COM1", "writing 2 of"); }))
      << station.err().toStdString();
  EXPECT_EQ(station.interrupt(), 130) << station.err().toStdString();
  const std::vector<QJsonObject> units = station.units();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]["code"].toInt(), 130);
  EXPECT_FALSE(units[0]["verified"].toBool());
  EXPECT_TRUE(units[0]["reason"].toString().contains("interrupted"));
  EXPECT_EQ(JsonLines(QString::fromStdString(readRaw("report.jsonl"))), units);
}

// `| head -1`: the reader goes after the first unit's line; the next unit's line finds no
// reader, and the station ends as on Ctrl+C and says so, with 74.
TEST(CliStationSlow, AReaderThatGoesAwayEndsTheStationWith74) {
  // COM1 is a simulated radio inside the tool and is served at once. COM2 is a radiosim kept
  // powered off until the first line has gone through head.
  RadiosimProcess later({"--power=0", "--paced=0", "--serial=000002"});
  WritePortMap("COM1=sim:paced=0,serial=000001\nCOM2=" + later.path() + "\n");
  writeRaw("init.ini", "FastReplies=1\r\n");
  writeRaw("unit.cfg", kProfile);
  QProcess shell;
  // The shell's own status is head's, so the station's stderr goes to err.txt and its exit status
  // to code.txt. head -1 exits after the first line and leaves the station's stdout with no
  // reader.
  shell.start("/bin/sh", {"-c", QString("(%1 station unit.cfg --json --ports COM1,COM2 2>err.txt; "
                                        "echo $? >code.txt) | head -1")
                                    .arg(CLI_PATH)});
  QElapsedTimer clock;
  clock.start();
  // err.txt is read directly because the shell's stdout carries only the station's lines. COM2 is
  // powered only after COM1's done, so COM2's unit line is the second line, the one head does not
  // take.
  while (readRaw("err.txt").find("COM1: done") == std::string::npos && clock.elapsed() < 60000)
    shell.waitForReadyRead(100);
  ASSERT_TRUE(later.control("power=1"));
  ASSERT_TRUE(shell.waitForFinished(120000));
  const std::vector<QJsonObject> shown = JsonLines(shell.readAllStandardOutput());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["slot"].toString(), "COM1");
  // The echo runs only after the station has ended, so 74 in code.txt is the station's own exit
  // code.
  EXPECT_EQ(readRaw("code.txt"), "74\n");
  EXPECT_NE(readRaw("err.txt").find("the output could not be written"), std::string::npos);
}

TEST(CliStation, ASecondStationOnTheSameReportIsRefusedWith73) {
  WritePortMap("COM1=sim:power=0\n");
  writeRaw("unit.cfg", kProfile);
  // The first station holds report.csv once it says "Serving COM1". The second one on the same
  // report must be refused with 73 and must add no second header.
  StationRun first({"unit.cfg", "--report", "report.csv", "--ports", "COM1"});
  ASSERT_TRUE(first.waitFor([&] { return first.err().contains("Serving COM1"); }));
  const CliRun second =
      RunCli({"station", "unit.cfg", "--report", "report.csv", "--ports", "COM1"});
  EXPECT_EQ(second.code, 73) << second.err.toStdString();
  EXPECT_TRUE(second.err.contains("report.csv: another station is writing its report there"))
      << second.err.toStdString();
  EXPECT_EQ(first.interrupt(), 0) << first.err().toStdString();
  EXPECT_EQ(readRaw("report.csv"), UnitReportCsvHeader().toStdString() + "\n")
      << "one header, from the first station";
}

// The report on a small file system that fills up after the first unit: the next radio is not
// touched, stderr names the file, and the station ends with 74.
TEST(CliStationSlow, AFullReportDiskStartsNoNewUnitAndEndsTheStationWith74) {
  std::filesystem::create_directory("disk");
  // A 256k tmpfs that the test can fill. Mounting needs privileges, so where it fails the test is
  // skipped.
  if (::mount("tmpfs", "disk", "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "a tmpfs cannot be mounted here (not root)";
  // A detached unmount runs on every way out of the test, failed ASSERTs included, even while
  // files on the disk are still open.
  struct Unmount {
    ~Unmount() { ::umount2("disk", MNT_DETACH); }
  } unmount;
  RadiosimProcess later({"--power=0", "--paced=0", "--serial=000002"}, "later.log");
  WritePortMap("COM1=sim:paced=0,serial=000001\nCOM2=" + later.path() + "\n");
  writeRaw("init.ini", "FastReplies=1\r\n");
  writeRaw("unit.cfg", kProfile);
  StationRun station(
      {"unit.cfg", "--json", "--report", "disk/report.jsonl", "--ports", "COM1,COM2"});
  // One unit is reported first, so the report already holds a line when the disk fills.
  ASSERT_TRUE(station.waitForUnits(1)) << station.err().toStdString();
  {
    std::ofstream filler("disk/filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until a write or a flush fails, that is, until the tmpfs has no room
    // left.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  ASSERT_TRUE(later.control("power=1"));
  // The station must end by itself with 74, without a Ctrl+C.
  EXPECT_EQ(station.finished(), 74) << station.err().toStdString();
  EXPECT_TRUE(station.err().contains("disk/report.jsonl")) << station.err().toStdString();
  ASSERT_EQ(station.units().size(), 1u);
  EXPECT_EQ(JsonLines(QString::fromStdString(readRaw("disk/report.jsonl"))), station.units());
  const std::string log = readRaw("later.log");
  // The read-out's CTS check sends wb1. Its absence from later.log shows that the radio on COM2
  // was never read.
  EXPECT_EQ(log.find("received \"wb1"), std::string::npos) << "the radio was not read:\n" << log;
}

// A radio whose read-back after the store differs from what was written (radiosim's misread
// fault) FAILs with the differences named in the JSON line and in the CSV report, and the
// station ends with the differences' exit code.
TEST(CliStationSlow, AReadBackThatDiffersFailsWithItsMismatchesInTheReport) {
  // With --misread=wn, the read-back after the store gives 8 where the CSV row asked for 7.
  RadiosimProcess radio({"--power=0", "--paced=0", "--serial=000001", "--misread=wn"});
  WritePortMap("COM1=" + radio.path() + "\n");
  writeRaw("unit.cfg", kProfile);
  writeRaw("units.csv", "serial_number,network_number\n000001,7\n");
  StationRun station({"unit.cfg", "--values", "units.csv", "--report", "report.csv", "--json",
                      "--ports", "COM1", "--fast"});
  ASSERT_TRUE(radio.control("power=1"));
  ASSERT_TRUE(station.waitForUnits(1)) << station.err().toStdString();
  // A read-back that differs makes the station end with 1 on Ctrl+C.
  EXPECT_EQ(station.interrupt(), 1) << station.err().toStdString();

  const std::vector<QJsonObject> units = station.units();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]["code"].toInt(), 1);
  // stored is true and verified false: the store went out, but the read-back did not match.
  EXPECT_TRUE(units[0]["stored"].toBool());
  EXPECT_FALSE(units[0]["verified"].toBool());
  EXPECT_EQ(units[0]["mismatches"].toArray(),
            (QJsonArray{QJsonObject{{"name", "network_number"}, {"read", 8}, {"expected", 7}}}));

  std::vector<CsvRecord> records;
  ASSERT_FALSE(ReadCsvRecords(readRaw("report.csv"), records));
  ASSERT_EQ(records.size(), 2u);
  const std::vector<std::string>& header = records[0].fields;
  const auto column = static_cast<std::size_t>(
      std::find(header.begin(), header.end(), "mismatches") - header.begin());
  ASSERT_LT(column, header.size());
  // The CSV writes a mismatch as name=read/expected: 8 read, 7 expected.
  EXPECT_EQ(records[1].fields.at(column), "network_number=8/7");
}

namespace {
// qlwizard-cli station on a pseudo-terminal of its own, as an operator runs it: stdout and
// stderr are that terminal; what it writes there is collected as it comes.
class TerminalStation {
 public:
  explicit TerminalStation(const std::vector<std::string>& args) {
    // execv takes a null-terminated array of char*. The pointers point into args, which the child
    // still holds when it calls execv.
    std::vector<char*> argv{const_cast<char*>(CLI_PATH), const_cast<char*>("station")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // 24 rows by 100 columns, the same size as the ScreenModel the test replays into, so lines
    // wrap and scroll there as they did for the station.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 100;
    // forkpty gives the child the pseudo-terminal as its terminal and its standard streams.
    // master_ is the parent's end, which all reading goes through.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      execv(CLI_PATH, argv.data());
      // If execv fails, the child leaves with 127 at once and runs none of the test's code or
      // destructors.
      _exit(127);
    }
  }
  ~TerminalStation() {
    // ended_ keeps a child that interrupt has already reaped from being killed or waited for a
    // second time.
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  // Reads until the text has come; false after `ms` or at the end of the output.
  bool waitFor(const std::string& text, int ms = 90000) {
    QElapsedTimer clock;
    clock.start();
    while (bytes_.find(text) == std::string::npos) {
      // readSome is false only at the end of the output, so a quiet 100 ms simply loops again
      // until the timeout.
      if (clock.elapsed() > ms || !readSome(100)) return false;
    }
    return true;
  }
  // Ctrl+C, everything up to the end, then the exit code (-1 when it did not end normally).
  int interrupt() {
    kill(pid_, SIGINT);
    QElapsedTimer clock;
    clock.start();
    // Drains the terminal until read reports its end, for at most 60 s, so every byte written
    // before the exit is in bytes_ when waitpid runs.
    while (clock.elapsed() < 60000 && readSome(100)) {
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    ended_ = true;
    // Only a normal exit gives a code. A child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  // False at the end of the output (the child closed the terminal).
  bool readSome(int ms) {
    pollfd p{master_, POLLIN, 0};
    // No data within the time counts as still open, and so does a poll error. Only a read of 0 or
    // a failed read ends the output.
    if (poll(&p, 1, ms) <= 0) return true;
    char chunk[4096];
    const ssize_t n = read(master_, chunk, sizeof chunk);
    if (n <= 0) return false;
    bytes_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string bytes_;
};
}  // namespace

// On a terminal each slot has a status line, redrawn in place (the cursor moved up to it) as
// its unit goes, above the units' PASS lines; the end's summary comes as a plain line.
TEST(CliStationSlow, OnATerminalEachSlotsLineIsRedrawnInPlaceAboveTheUnitsLines) {
  auto sims = radios({"000001", "000002"});
  writeRaw("unit.cfg", kProfile);
  TerminalStation station({"unit.cfg", "--ports", "COM1,COM2", "--fast"});
  ASSERT_TRUE(station.started());
  ASSERT_TRUE(station.waitFor("COM2: waiting for a radio")) << station.bytes();
  ASSERT_TRUE(sims[0]->control("power=1"));
  // The carriage return and the whole-line clear before "COM1: reading" show that the line was
  // redrawn in place, not appended.
  ASSERT_TRUE(station.waitFor("\r\033[2KCOM1: reading")) << station.bytes();
  ASSERT_TRUE(station.waitFor("PASS\033[0m COM1 000001")) << station.bytes();
  ASSERT_TRUE(station.waitFor("COM1: done: waiting for the radio to go (000001)"))
      << station.bytes();
  // Replays the bytes so far on a 100x24 model. COM1's line must be directly above COM2's, with
  // the PASS line below both and still on the screen.
  ScreenModel screen(100, 24);
  screen.feed(station.bytes());
  const std::vector<std::string> shown = screen.shown();
  // The index of the first shown row that starts with the text, or shown.size() when no row does.
  const auto row = [&](const std::string& start) {
    return std::find_if(shown.begin(), shown.end(),
                        [&](const std::string& r) { return r.rfind(start, 0) == 0; }) -
           shown.begin();
  };
  const auto com1 = row("COM1: done: waiting for the radio to go (000001)");
  ASSERT_LT(com1, static_cast<std::ptrdiff_t>(shown.size())) << station.bytes();
  EXPECT_EQ(row("COM2: waiting for a radio"), com1 + 1) << station.bytes();
  EXPECT_GT(row("PASS COM1 000001"), com1 + 1) << station.bytes();
  EXPECT_LT(row("PASS COM1 000001"), static_cast<std::ptrdiff_t>(shown.size()));
  // Ctrl+C with the one unit passed ends with 0, and the summary counts that unit as passed at the
  // first try.
  EXPECT_EQ(station.interrupt(), 0) << station.bytes();
  const std::string& bytes = station.bytes();
  EXPECT_NE(bytes.find("units 1: passed at the first try 1, passed later 0, failed 0"),
            std::string::npos)
      << bytes;
  ScreenModel end(100, 24);
  end.feed(bytes);
  // After the summary the cursor rests on an empty last row, and no row starts with "COM1:"
  // because the block was cleared.
  EXPECT_EQ(end.shown().back(), "") << "the cursor rests under the summary";
  EXPECT_EQ(std::count_if(end.rows.begin(), end.rows.end(),
                          [](const std::string& r) { return r.rfind("COM1:", 0) == 0; }),
            0)
      << "the block is gone at the end";
  // The PASS line comes in the byte stream before the last summary.
  EXPECT_LT(bytes.find("PASS\033[0m COM1"), bytes.rfind("units 1:"));
}
