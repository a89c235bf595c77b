// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli through its binary, against simulated radios of comports.ini and radiosim on a
// pseudo-terminal: what a script sees (exit codes, stdout, stderr) and what the radio holds.
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <filesystem>

#include "CliProcess.h"
#include "FoundPorts.h"
#include "RadiosimProcess.h"
#include "TestDirectory.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE, as Save Settings writes them.
constexpr const char* kFactory6310 =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

// Waits until the running tool has said `text` on stderr (collected into `seen`).
bool waitForProgress(QProcess& p, const QString& text, QString& seen) {
  // waitForReadyRead waits on the current read channel, so it is switched to stderr before the
  // loop; left on stdout, the wait would be for output this helper never reads.
  p.setReadChannel(QProcess::StandardError);
  // Progress text can arrive split across several chunks, so each chunk is appended to the
  // caller's `seen` and the whole text is searched again; the caller keeps what was said, for its
  // failure message.
  while (!seen.contains(text)) {
    // The 60 s bound is per chunk, not for the whole wait; it gives false when nothing more
    // arrives in time or the process has ended without saying `text`.
    if (!p.waitForReadyRead(60000)) return false;
    seen += QString::fromLocal8Bit(p.readAllStandardError());
  }
  return true;
}

// The fixture of CliOnVirtualTime, unchanged, under its own suite name.
struct CliSimSlow : CliOnVirtualTime {};
}  // namespace

// Virtual time is for simulated radios only: a run that could reach a real port keeps real time.
TEST(CliSim, VirtualTimeIsTakenOnlyWhenEveryPortTheRunCanOpenIsSimulated) {
  // Each case gives a port map, the arguments of one run, and whether that run must warn that
  // QLWIZARD_VIRTUAL_TIME was ignored.
  const struct {
    const char* map;
    QStringList args;
    bool ignored;
  } cases[] = {
      {"COM1=sim\nCOM2=sim:serial=000002\n", {"ports"}, false},
      {"COM1=sim\nCOM2=/dev/ttyQLWMISSING9\n", {"ports"}, true},
      {"COM1=sim\n", {"station", "nowhere.cfg", "--ports", "COM1"}, false},
      {"COM1=sim\n", {"station", "nowhere.cfg"}, true},  // USB adapters are watched too
  };
  const ScopedVirtualTime asked;
  // Each case rewrites the map before its run, so no case sees another's ports.
  for (const auto& c : cases) {
    WritePortMap(c.map);
    const CliRun run = RunCli(c.args);
    // Only the warning is compared; whatever the command does with a missing file or port, the run
    // must just end with a code other than -1.
    EXPECT_NE(run.code, -1);
    // Worked case: in the second map COM2 names a device path rather than sim, so a ports run
    // could open a real port and the warning appears; station with --ports COM1 is confined to the
    // simulated port, so no warning.
    EXPECT_EQ(run.err.contains("QLWIZARD_VIRTUAL_TIME ignored"), c.ignored)
        << c.map << c.args.join(' ').toStdString() << "\n"
        << run.err.toStdString();
  }
  // Clears the variable from this process's environment, so runs of later tests do not inherit it.
  qunsetenv("QLWIZARD_VIRTUAL_TIME");
}

TEST(CliExit, NoPortInTheMapMeansNoRadio) {
  WritePortMap("");
  // With an empty map both the default scan and --all end with 69.
  const CliRun scan = RunCli({"find"});
  EXPECT_EQ(scan.code, 69) << scan.err.toStdString();
  const CliRun all = RunCli({"find", "--all"});
  EXPECT_EQ(all.code, 69) << all.err.toStdString();
  WritePortMap("COM1=sim\n");
  // COM2 is not in the map, so it is reported in the same way as a missing device, with the
  // system's own wording.
  const CliRun named = RunCli({"read", "--port", "COM2"});
  EXPECT_EQ(named.code, 69);
  EXPECT_TRUE(named.err.contains("COM2: The system cannot find the file specified."))
      << named.err.toStdString();
}

TEST(CliExit, UsageErrorsAreRefusedBeforeAnyPortIsOpened) {
  WritePortMap("COM1=sim\n");
  // Each entry is one usage error: an unknown command, a missing or extra file argument,
  // conflicting or repeated port choices, a port outside the map, an option that does not apply,
  // or -o with several ports.
  const QStringList cases[] = {
      {"frobnicate"},
      {"apply"},
      {"read", "extra.cfg"},
      {"read", "--port", "COM1", "--all"},
      {"read", "--port", "COM17"},
      {"read", "--ports", "COM1,COM1"},
      {"find", "--no-verify"},
      {"read", "--bogus"},
      {"read", "--ports", ""},
      {"read", "--ports", "COM1,COM2", "-o", "out.cfg"},
      {"find", "--one-by-one", "--all"},
  };
  for (const QStringList& args : cases) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.code, 64) << args.join(' ').toStdString();
  }
  // The log may exist from tool start-up; what must be absent is any sign that a radio was
  // reached.
  EXPECT_FALSE(QFile::exists("logfile.dat") &&
               QString::fromLatin1(readRaw("logfile.dat")).contains("Radio found"));
  // The run that asked for -o with two ports must be refused before it creates the file.
  EXPECT_FALSE(QFile::exists("out.cfg"));
}

// Asking the tool what it is writes nothing into the folder it was asked in.
TEST(CliExit, HelpAndVersionLeaveNoLogFile) {
  WritePortMap("COM1=sim\n");
  for (const QStringList& args :
       {QStringList{"--version"}, QStringList{"--help"}, QStringList{"help", "parameters"}}) {
    EXPECT_EQ(RunCli(args).code, 0) << args.join(' ').toStdString();
    // Each of these runs must leave the folder without a log file, checked after every run rather
    // than once at the end.
    EXPECT_FALSE(QFile::exists("logfile.dat")) << args.join(' ').toStdString();
  }
  // A ports run does write the log, which shows that the checks above can fail.
  EXPECT_EQ(RunCli({"ports"}).code, 0);
  EXPECT_TRUE(QFile::exists("logfile.dat"));
}

TEST(CliExit, ABadCsvStopsTheRunBeforeAnyRadioIsTouched) {
  WritePortMap("COM1=sim\n");
  writeRaw("unit.cfg", kFactory6310);
  writeRaw("units.csv", "serial_number,power\n123456,1\n654321,9\n");
  const CliRun run = RunCli({"apply", "unit.cfg", "--values", "units.csv"});
  EXPECT_EQ(run.code, 65);
  EXPECT_TRUE(run.err.contains("units.csv line 3, field power: 9 is out of range"))
      << run.err.toStdString();
  // The whole CSV is checked before any port is searched, so the log never records a radio.
  EXPECT_FALSE(QString::fromLatin1(readRaw("logfile.dat")).contains("Radio found"));

  const CliRun missing = RunCli({"apply", "nowhere.cfg"});
  // A missing settings file gives 66, a code of its own, apart from the 65 for bad content.
  EXPECT_EQ(missing.code, 66);
  // Text that is not a settings file is refused as bad data (65), not as a missing file.
  writeRaw("notes.cfg", "power=1\n");
  const CliRun notSettings = RunCli({"diff", "notes.cfg"});
  EXPECT_EQ(notSettings.code, 65);
  EXPECT_TRUE(notSettings.err.contains("not a settings file"));
}

TEST_F(CliSimSlow, DiffNamesEachDifferenceWithBothValuesAndNoneForTheRadiosOwnFile) {
  WritePortMap("COM1=sim\n");
  // A read with -o saves the radio's settings, and for the factory radio the saved text equals
  // kFactory6310 byte for byte.
  const CliRun read = RunCli({"read", "--port", "COM1", "-o", "unit.cfg"});
  ASSERT_EQ(read.code, 0) << read.err.toStdString();
  const std::string saved = readRaw("unit.cfg");
  EXPECT_EQ(saved, kFactory6310);

  // Diffing the radio against its own file exits 0 and says so on stdout.
  const CliRun same = RunCli({"diff", "unit.cfg", "--port", "COM1"});
  EXPECT_EQ(same.code, 0) << same.err.toStdString();
  EXPECT_TRUE(same.out.contains("no differences")) << same.out.toStdString();

  // Two places are changed, so diff must name exactly these two parameters.
  writeRaw("unit.cfg", WithValue(WithValue(saved, kHopDurationPlace, 120), kNetworkNumberPlace, 5));
  const CliRun changed = RunCli({"diff", "unit.cfg", "--port", "COM1", "--json"});
  // Differences give exit code 1, and the per-radio JSON record carries the same code.
  EXPECT_EQ(changed.code, 1) << changed.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(changed.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(radios[0]["code"].toInt(), 1);
  // Maps each parameter name to its pair (value on the radio, value in the file), so the
  // comparison below ignores the order of the changes array.
  std::map<QString, std::pair<int, int>> changes;
  for (const QJsonValue& v : radios[0]["changes"].toArray()) {
    const QJsonObject c = v.toObject();
    changes[c["parameter"].toString()] = {c["radio"].toObject()["value"].toInt(),
                                          c["file"].toObject()["value"].toInt()};
  }
  // The radio still holds its factory values (hop duration 144, network number 0); the file asks
  // for 120 and 5.
  const std::map<QString, std::pair<int, int>> expected{{"hop_duration", {144, 120}},
                                                        {"network_number", {0, 5}}};
  EXPECT_EQ(changes, expected);
}

TEST_F(CliSimSlow, AFileOfAnotherFamilyWritesWhatTheRadioHasAndNamesTheRest) {
  WritePortMap("COM1=sim:model=3\n");  // a 420 of family 2
  // A 6310's file: protocol mode 0A, range 3, hop duration 120.
  writeRaw("unit.cfg",
           WithValue(WithValue(WithValue(kFactory6310, 16, 5), 19, 3), kHopDurationPlace, 120));
  const CliRun run = RunCli({"apply", "unit.cfg", "--port", "COM1", "--json"});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 1u);
  // Skipped parameters are listed by their display names, whereas written and parameters use the
  // keys, such as hop_duration.
  const QStringList skipped = Strings(radios[0]["skipped"]);
  for (const char* name : {"Protocol Mode", "Range Optimization", "Redundant Transmit"})
    EXPECT_TRUE(skipped.contains(name)) << name << " in " << skipped.join(", ").toStdString();
  EXPECT_TRUE(Strings(radios[0]["written"]).contains("hop_duration"));
  EXPECT_TRUE(radios[0]["verified"].toBool());
  // The read-back shows the hop duration of 120 taken from the other family's file.
  EXPECT_EQ(ParameterValue(radios[0], "hop_duration"), 120);
  // The 420 has no range parameter, so none is reported.
  EXPECT_FALSE(radios[0]["parameters"].toObject().contains("range"));
}

// The radio's answer to the store is not checked, so without the read-back the report says
// the store was sent and not confirmed; the read-back confirms it.
TEST_F(CliSimSlow, OnlyTheReadBackConfirmsTheStore) {
  WritePortMap("COM1=sim\n");  // every run meets a radio at its factory settings
  writeRaw("unit.cfg", WithValue(kFactory6310, kPowerPlace, 0));
  // The same apply runs twice on the same map, first with --no-verify and then without it;
  // SCOPED_TRACE labels each failure with its pass.
  for (const bool verify : {false, true}) {
    SCOPED_TRACE(verify ? "verified" : "--no-verify");
    QStringList args{"apply", "unit.cfg", "--port", "COM1", "--json"};
    if (!verify) args << "--no-verify";
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const std::vector<QJsonObject> radios = JsonLines(run.out);
    ASSERT_EQ(radios.size(), 1u);
    // Both passes send the store; only the store field's wording differs.
    EXPECT_TRUE(radios[0]["stored"].toBool());
    EXPECT_EQ(radios[0]["store"].toString(), verify ? "confirmed" : "sent, not confirmed");
  }
}

TEST_F(CliSimSlow, ARefusedValueEndsWith76AndNamesWhatWasWritten) {
  WritePortMap("COM1=sim:refuse=ph\n");
  writeRaw("unit.cfg", WithValue(WithValue(kFactory6310, kHopDurationPlace, 120), kPowerPlace, 0));
  const CliRun run = RunCli({"apply", "unit.cfg", "--port", "COM1", "--json"});
  // 76 is both the tool's exit code and the code in the radio's own record.
  EXPECT_EQ(run.code, 76) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(radios[0]["code"].toInt(), 76);
  EXPECT_TRUE(Strings(radios[0]["problems"]).join('\n').contains("refused"));
  // The pass goes on past a refusal, as in the window; power comes after the hop duration.
  EXPECT_EQ(Strings(radios[0]["written"]), QStringList{"power"});
  // The file's hop duration never reached the radio, so the read-back cannot match the file.
  EXPECT_FALSE(radios[0]["verified"].toBool());
}

TEST_F(CliSimSlow, FourRadiosGetTheirOwnValuesFromACsvKeyedBySerialNumber) {
  WritePortMap(
      "COM1=sim:serial=000001\nCOM2=sim:serial=000002\nCOM3=sim:serial=000003\n"
      "COM4=sim:serial=000004\n");
  writeRaw("unit.cfg", WithValue(kFactory6310, kPowerPlace, 0));
  // The rows are out of serial order, so each radio's values can only come from matching its
  // serial number, not from row or port order.
  writeRaw("units.csv",
           "serial_number,hop_duration,network_number\n"
           "000004,104,4\n000002,102,2\n000001,101,1\n000003,103,3\n");
  const CliRun run = RunCli({"apply", "unit.cfg", "--all", "--values", "units.csv", "--json"});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 4u);
  std::set<QString> ports;
  for (const QJsonObject& r : radios) {
    ports.insert(r["port"].toString());
    // The serial number in text form, for example "000003", gives 3, so that radio must be on COM3
    // with hop duration 103 and network number 3.
    const int n = r["radio"].toObject()["serial_number"].toString().toInt();
    EXPECT_EQ(r["port"].toString(), "COM" + QString::number(n));
    EXPECT_EQ(r["code"].toInt(), 0);
    EXPECT_TRUE(r["verified"].toBool());
    EXPECT_EQ(ParameterValue(r, "hop_duration"), 100 + n);
    EXPECT_EQ(ParameterValue(r, "network_number"), n);
    // The power of 0 comes from unit.cfg and is shared by every radio, unlike the per-row values.
    EXPECT_EQ(ParameterValue(r, "power"), 0);
  }
  // Four distinct ports: no radio was reported twice and none was left out.
  EXPECT_EQ(ports.size(), 4u);
}

TEST_F(CliSimSlow, ARadioWithoutARowIsLeftAloneWhileTheOthersGoOn) {
  WritePortMap("COM1=sim:serial=000001\nCOM2=sim:serial=000002\n");
  writeRaw("unit.cfg", kFactory6310);
  // Only 000002 has a row; 000001 must be left untouched.
  writeRaw("units.csv", "serial_number,network_key\n000002,77\n");
  const CliRun run =
      RunCli({"apply", "unit.cfg", "--ports", "COM1,COM2", "--values", "units.csv", "--json"});
  // The run's exit code carries the failing radio's 65 even though COM2 succeeds.
  EXPECT_EQ(run.code, 65) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_EQ(radios[0]["code"].toInt(), 65);
  EXPECT_TRUE(Strings(radios[0]["written"]).isEmpty());
  EXPECT_TRUE(Strings(radios[0]["problems"]).join('\n').contains("000001 has no row"));
  // The radio that has a row goes on and gets its network key despite the other's failure.
  EXPECT_EQ(radios[1]["code"].toInt(), 0);
  EXPECT_EQ(ParameterValue(radios[1], "network_key"), 77);
}

TEST_F(CliSimSlow, AValueThisModelCannotTakeStopsEveryRadioBeforeAnyWrite) {
  WritePortMap("COM1=sim:serial=000001\nCOM2=sim:serial=000002,model=3\n");
  writeRaw("unit.cfg", kFactory6310);
  // 40 is a network number of the 6310 on COM1, but not of the 420 on COM2.
  writeRaw("units.csv", "serial_number,network_number\n000001,40\n000002,40\n");
  // The first row is valid for COM1's 6310, yet the check against each radio's model comes before
  // any write, so neither radio is written.
  const CliRun run = RunCli({"apply", "unit.cfg", "--all", "--values", "units.csv", "--json"});
  EXPECT_EQ(run.code, 65) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("units.csv line 3, field network_number")) << run.err.toStdString();
  for (const QJsonObject& r : JsonLines(run.out)) {
    EXPECT_EQ(r["code"].toInt(), 65);
    EXPECT_TRUE(Strings(r["written"]).isEmpty());
  }
}

TEST(CliRadiosimSlow, ReadThenApplyAChangedFileThenVerifyAndTheRadioHoldsIt) {
  RadiosimProcess radio({"--escape=unlimited", "--serial=0A1B2C"});
  // An empty path means radiosim gave no pseudo-terminal to connect to.
  ASSERT_FALSE(radio.path().empty());
  WritePortMap("COM1=" + radio.path() + "\n");
  // Without --port, the read finds the radio on the only port of the map.
  ASSERT_EQ(RunCli({"read", "-o", "unit.cfg"}).code, 0);
  writeRaw("unit.cfg",
           WithValue(WithValue(readRaw("unit.cfg"), kHopDurationPlace, 120), kPowerPlace, 0));

  const CliRun apply = RunCli({"apply", "unit.cfg", "--json"});
  EXPECT_EQ(apply.code, 0) << apply.err.toStdString();
  const std::vector<QJsonObject> applied = JsonLines(apply.out);
  ASSERT_EQ(applied.size(), 1u);
  // Exactly the two changed parameters are written, in this order.
  EXPECT_EQ(Strings(applied[0]["written"]), (QStringList{"hop_duration", "power"}));
  EXPECT_TRUE(applied[0]["verified"].toBool());

  // A separate verify run compares the radio against the file again, after apply has ended.
  const CliRun verify = RunCli({"verify", "unit.cfg", "--port", "COM1"});
  EXPECT_EQ(verify.code, 0) << verify.out.toStdString();
  const CliRun read = RunCli({"read", "--port", "COM1", "--json"});
  const std::vector<QJsonObject> radios = JsonLines(read.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(radios[0]["radio"].toObject()["serial_number"].toString(), "0A1B2C");
  EXPECT_EQ(ParameterValue(radios[0], "hop_duration"), 120);
  const QJsonObject power = radios[0]["parameters"].toObject()["power"].toObject();
  EXPECT_EQ(power["value"].toInt(), 0);
  // The read reports a value of 0 for power, with 10mW as its text.
  EXPECT_EQ(power["text"].toString(), "10mW");
}

TEST(CliRadiosimSlow, APortAnotherProgramHoldsIsBusyAndNamesIt) {
  RadiosimProcess radio;
  WritePortMap("COM1=" + radio.path() + "\n");
  QProcess holder;
  // Started directly, not through RunCli, so that it is still running while the second run tries
  // the port.
  holder.start(CLI_PATH, {"read", "--port", "COM1"});
  QString seen;
  // Once it says "reading", the first process holds the port.
  ASSERT_TRUE(waitForProgress(holder, "reading", seen)) << seen.toStdString();
  const CliRun second = RunCli({"read", "--port", "COM1"});
  // The busy port gives 75, and the message names the holding program and its process.
  EXPECT_EQ(second.code, 75) << second.err.toStdString();
  EXPECT_TRUE(second.err.contains("in use by another program: qlwizard-cli (process"))
      << second.err.toStdString();
  // The first run still completes normally despite the second one's attempt.
  holder.waitForFinished();
  EXPECT_EQ(holder.exitCode(), 0);
}

TEST(CliRadiosimSlow, APortTheUserMayNotOpenGives77WithTheGroupHint) {
  if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
  RadiosimProcess radio;
  ::chmod(radio.path().c_str(), 0600);
  // The device node is now openable by its owner only, and the folder is made writable by anyone
  // below, so the unprivileged run can still create its files in it but cannot open the port.
  WritePortMap("COM1=" + radio.path() + "\n");
  ::chmod(".", 0777);
  // An unprivileged user, as root may open any device.
  const CliRun run = RunCli({"read", "--port", "COM1"}, "/usr/bin/setpriv",
                            {"--reuid=65534", "--regid=65534", "--clear-groups", CLI_PATH});
  // Permission denied gives 77 with a hint about adding the user to a group with usermod.
  EXPECT_EQ(run.code, 77) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("usermod -aG")) << run.err.toStdString();
}

TEST(CliRadiosimSlow, APulledCableMidApplyGives74AndNamesWhatWasWritten) {
  // Held by a unique_ptr so that the radio can be destroyed in the middle of the apply.
  auto radio = std::make_unique<RadiosimProcess>(std::vector<std::string>{"--escape=unlimited"});
  WritePortMap("COM1=" + radio->path() + "\n");
  // The escape setting matches radiosim's --escape=unlimited, so the five values set below are the
  // differences.
  std::string text = WithValue(kFactory6310, kEscapeSeqPlace, 1);
  for (auto [place, value] : {std::pair{kNetworkNumberPlace, 3},
                              {kNetworkKeyPlace, 9},
                              {kTransmitDelayPlace, 2},
                              {kHopDurationPlace, 120},
                              {kPowerPlace, 0}})
    text = WithValue(text, place, value);
  writeRaw("unit.cfg", text);
  QProcess apply;
  apply.start(CLI_PATH, {"apply", "unit.cfg", "--port", "COM1", "--json"});
  QString seen;
  // By "writing 2 of", the first write, the network number, has been sent.
  ASSERT_TRUE(waitForProgress(apply, "writing 2 of", seen)) << seen.toStdString();
  radio.reset();  // the adapter goes
  // Up to 120 s: the tool has to notice the radio's silence before it ends.
  ASSERT_TRUE(apply.waitForFinished(120000));
  EXPECT_EQ(apply.exitCode(), 74);
  const std::vector<QJsonObject> radios =
      JsonLines(QString::fromLocal8Bit(apply.readAllStandardOutput()));
  ASSERT_EQ(radios.size(), 1u);
  const QStringList written = Strings(radios[0]["written"]);
  // The parameter written before the cable went is reported as written; power, the last, is not.
  EXPECT_TRUE(written.contains("network_number")) << written.join(',').toStdString();
  EXPECT_FALSE(written.contains("power"));
  const QString problems = Strings(radios[0]["problems"]).join('\n');
  EXPECT_TRUE(problems.contains("stopped answering"));
  // The write under way when the radio went reached it, or may have: not "nothing written".
  EXPECT_TRUE(problems.contains("not confirmed (no reply in time)")) << problems.toStdString();
  // The pass never reached the store, so it was not sent.
  EXPECT_EQ(radios[0]["store"].toString(), "not sent");
}

TEST(CliRadiosimSlow, CtrlCStopsAtTheNextExchangeWith130AndNothingIsStored) {
  // The interrupt is tried both with --fast and with replies ending after silence, each pass
  // against a new radiosim.
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "--fast" : "replies end after the silence");
    RadiosimProcess radio({"--escape=unlimited"});
    WritePortMap("COM1=" + radio.path() + "\n");
    // radiosim --escape=unlimited: the file keeps that, so only two values differ.
    const std::string radioOwn = WithValue(kFactory6310, kEscapeSeqPlace, 1);
    writeRaw("unit.cfg", WithValue(WithValue(radioOwn, kHopDurationPlace, 120), kPowerPlace, 0));
    QProcess apply;
    QStringList args{"apply", "unit.cfg", "--port", "COM1", "--json"};
    if (fast) args << "--fast";
    apply.start(CLI_PATH, args);
    QString seen;
    // The signal goes once the first write has begun, so it lands in the middle of the pass.
    ASSERT_TRUE(waitForProgress(apply, "writing 1 of", seen)) << seen.toStdString();
    // SignalChild fails if the process has already ended, which would make the checks below
    // meaningless.
    ASSERT_TRUE(SignalChild(apply, SIGINT)) << "it ended before the interrupt";
    ASSERT_TRUE(apply.waitForFinished(10000));
    // 130 is the exit code for a run stopped by SIGINT.
    EXPECT_EQ(apply.exitCode(), 130);
    const std::vector<QJsonObject> report =
        JsonLines(QString::fromLocal8Bit(apply.readAllStandardOutput()));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_FALSE(report[0]["stored"].toBool());
    EXPECT_TRUE(Strings(report[0]["problems"]).join('\n').contains("the settings were not stored"))
        << Strings(report[0]["problems"]).join('\n').toStdString();
    // Nothing was stored: the radio still holds its factory values.
    const CliRun verify = RunCli({"diff", "unit.cfg", "--port", "COM1", "--json"});
    const std::vector<QJsonObject> radios = JsonLines(verify.out);
    ASSERT_EQ(radios.size(), 1u);
    // The diff still finds both changed values, so the radio kept neither: nothing written was
    // stored.
    EXPECT_EQ(radios[0]["changes"].toArray().size(), 2);
  }
}

// A read ends with writes whose replies are still on their way when it closes the port: the
// next run's wake-up must see the radio's banner, not the end of those replies.
TEST(CliRadiosimSlow, ReadsInARowEachFindTheRadiosBanner) {
  RadiosimProcess radio({"--escape=unlimited", "--serial=0A1B2C"});
  ASSERT_FALSE(radio.path().empty());
  WritePortMap("COM1=" + radio.path() + "\n");
  // Three reads, each with --fast; runs 2 and 3 are the ones that meet the replies left over from
  // the run before.
  for (int run = 1; run <= 3; ++run) {
    const CliRun read = RunCli({"read", "--port", "COM1", "--fast"});
    ASSERT_EQ(read.code, 0) << "run " << run << ": " << read.err.toStdString();
    EXPECT_TRUE(read.out.contains("banner: KRX6310 2.4GHz FHSS Radio Modem  V2.14\n"))
        << "run " << run << ": " << read.out.toStdString();
  }
}

// --fast through the real serial backend against radiosim, which sends at the line rate: the
// same values as without it, and the log says which way each run's replies ended.
TEST(CliRadiosimSlow, FastRepliesApplyAndVerifyWhatTheSilenceReads) {
  RadiosimProcess radio({"--escape=unlimited", "--serial=0A1B2C"});
  ASSERT_FALSE(radio.path().empty());
  WritePortMap("COM1=" + radio.path() + "\n");
  // The read without --fast gives the reference that the fast read must match.
  const CliRun slow = RunCli({"read", "--port", "COM1", "-o", "slow.cfg"});
  ASSERT_EQ(slow.code, 0) << slow.err.toStdString();
  const CliRun fast = RunCli({"read", "--port", "COM1", "--fast", "-o", "fast.cfg"});
  ASSERT_EQ(fast.code, 0) << fast.err.toStdString();
  // Every line alike but the file each saved to.
  EXPECT_EQ(QString(fast.out).replace("fast.cfg", "slow.cfg").toStdString(),
            slow.out.toStdString());
  // Both saved files are identical byte for byte.
  EXPECT_EQ(readRaw("fast.cfg"), readRaw("slow.cfg"));

  writeRaw("unit.cfg",
           WithValue(WithValue(readRaw("fast.cfg"), kHopDurationPlace, 120), kPowerPlace, 0));
  const CliRun apply = RunCli({"apply", "unit.cfg", "--port", "COM1", "--fast", "--json"});
  EXPECT_EQ(apply.code, 0) << apply.err.toStdString();
  const std::vector<QJsonObject> applied = JsonLines(apply.out);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(Strings(applied[0]["written"]), (QStringList{"hop_duration", "power"}));
  EXPECT_TRUE(applied[0]["verified"].toBool());
  EXPECT_EQ(RunCli({"verify", "unit.cfg", "--port", "COM1"}).code, 0);

  const QString log = QString::fromLatin1(readRaw("logfile.dat"));
  // Four runs' replies end at the prompt: the fast read and the three exchanges of the fast apply.
  EXPECT_EQ(log.count("Replies end at the radio's prompt"), 4)
      << "the fast read; apply's read, its pass and its read-back";
  EXPECT_EQ(log.count("Replies end after 150 ms of silence"), 2) << "the two reads without it";
}

TEST_F(CliSimSlow, CtrlCDuringDefaultsNamesTheFactorySettingsTheRadioTookAndNoStore) {
  // The interrupt must land while the writes go on: they keep their real pauses.
  time.reset();
  // A BASE at 19200 bit/s: both differ from the factory settings, so defaults has values to write.
  WritePortMap("COM1=sim:rate=19200,unit=1\n");  // a BASE at 19200 bit/s
  QProcess defaults;
  defaults.start(CLI_PATH, {"defaults", "--port", "COM1", "--json"});
  QString seen;
  ASSERT_TRUE(waitForProgress(defaults, "writing 1 of", seen)) << seen.toStdString();
  ASSERT_TRUE(SignalChild(defaults, SIGINT)) << "it ended before the interrupt";
  ASSERT_TRUE(defaults.waitForFinished(10000));
  EXPECT_EQ(defaults.exitCode(), 130);
  const std::vector<QJsonObject> report =
      JsonLines(QString::fromLocal8Bit(defaults.readAllStandardOutput()));
  ASSERT_EQ(report.size(), 1u);
  // "m0" went out before the first write: the radio's rate is the factory one from then on.
  EXPECT_TRUE(Strings(report[0]["written"]).contains("baud_rate"));
  // Interrupted before the store: the factory settings taken by "m0" were not stored.
  EXPECT_FALSE(report[0]["stored"].toBool());
  const QString problems = Strings(report[0]["problems"]).join('\n');
  EXPECT_TRUE(problems.contains("the radio took its factory settings (\"m0\")"))
      << problems.toStdString();
  EXPECT_TRUE(problems.contains("the settings were not stored")) << problems.toStdString();
}

// A second interrupt while the first is being handled ends the tool by the signal itself. The
// tool is held stopped so that both arrive before it runs on.
TEST(CliSim, ASecondInterruptEndsTheToolAtOnce) {
  WritePortMap("COM1=sim\n");
  QProcess read;
  read.start(CLI_PATH, {"read", "--port", "COM1"});
  QString seen;
  ASSERT_TRUE(waitForProgress(read, "reading", seen)) << seen.toStdString();
  // QProcess gives 0 as the process ID once the process is no longer running.
  const auto pid = static_cast<pid_t>(read.processId());
  ASSERT_GT(pid, 0) << "it ended before the interrupt";
  ::kill(pid, SIGSTOP);
  ::kill(pid, SIGINT);
  ::kill(pid, SIGTERM);
  ::kill(pid, SIGCONT);
  // SIGCONT lets the stopped tool run with both SIGINT and SIGTERM already pending.
  ASSERT_TRUE(read.waitForFinished(10000));
  // CrashExit means the process ended by a signal, not by its own exit call.
  EXPECT_EQ(read.exitStatus(), QProcess::CrashExit) << "ended by itself with " << read.exitCode();
}

// A reader that goes away (`| head -1`) costs the output, never the radios' work.
TEST(CliRadiosimSlow, AClosedOutputEndsWith74AfterEveryRadiosWork) {
  RadiosimProcess first({"--escape=unlimited", "--serial=000001"});
  RadiosimProcess second({"--escape=unlimited", "--serial=000002"});
  WritePortMap("COM1=" + first.path() + "\nCOM2=" + second.path() + "\n");
  const std::string radioOwn = WithValue(kFactory6310, kEscapeSeqPlace, 1);
  writeRaw("unit.cfg", WithValue(WithValue(radioOwn, kHopDurationPlace, 120), kPowerPlace, 0));
  // The reader is gone before the first line: every write to stdout fails.
  const CliRun run =
      RunCli({"-c", "\"$0\" apply unit.cfg --all --json | true; echo ${PIPESTATUS[0]}", CLI_PATH},
             "/bin/bash");
  // `| true` closes the reading side at once, and PIPESTATUS[0] prints the tool's own exit status
  // rather than the pipeline's.
  EXPECT_EQ(run.out, "74\n") << "the tool's own exit status";
  EXPECT_TRUE(run.err.contains("the output could not be written (Broken pipe)"))
      << run.err.toStdString();
  // Both radios hold the file's values, so the failed output cost none of the radios' work.
  const CliRun verify = RunCli({"verify", "unit.cfg", "--all"});
  EXPECT_EQ(verify.code, 0) << verify.out.toStdString();
}

TEST(CliPorts, EveryPortOfTheMapSaysWhetherItOpensAndWhyNot) {
  WritePortMap("COM1=sim\nCOM3=/dev/qlw-no-such-adapter\n");
  const CliRun run = RunCli({"ports", "--json"});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  // ports --json prints one JSON array, unlike the one JSON object per line of the radio commands.
  const QJsonArray ports = QJsonDocument::fromJson(run.out.toUtf8()).array();
  ASSERT_EQ(ports.size(), 2);
  // The entries follow the order of the map: COM1, then COM3.
  const QJsonObject sim = ports[0].toObject(), missing = ports[1].toObject();
  EXPECT_EQ(sim["port"].toString(), "COM1");
  EXPECT_TRUE(sim["opens"].toBool());
  EXPECT_EQ(missing["port"].toString(), "COM3");
  EXPECT_EQ(missing["device"].toString(), "/dev/qlw-no-such-adapter");
  EXPECT_FALSE(missing["opens"].toBool());
  EXPECT_EQ(missing["reason"].toString(), "The system cannot find the file specified.");
}

TEST_F(CliSimSlow, DefaultsBringTheRadioBackToItsFactorySettingsAndVerifyThem) {
  // A BASE; defaults must bring it back to REMOTE, whose unit type is 0.
  WritePortMap("COM1=sim:unit=1\n");  // a BASE
  const CliRun run = RunCli({"defaults", "--port", "COM1", "--json"});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_TRUE(Strings(radios[0]["written"]).contains("unit_type"));
  EXPECT_TRUE(radios[0]["verified"].toBool());
  EXPECT_EQ(ParameterValue(radios[0], "unit_type"), 0);
  EXPECT_EQ(radios[0]["parameters"].toObject()["unit_type"].toObject()["text"].toString(),
            "REMOTE");
}

TEST_F(CliSimSlow, FindScansEveryPortAtOnceUnlessToldOneByOneWithTheSameAnswer) {
  // COM3's radio answers first, but the answer is COM2's, found at its own rate later.
  WritePortMap("COM2=sim:serial=000002,rate=19200\nCOM3=sim:serial=000003\n");
  // The two patterns tell the log line of a scan of every port at once from that of a scan port by
  // port.
  const QRegularExpression atOnce("searching COM2 at \\d+ bit/s \\(every port at once\\)\n");
  const QRegularExpression oneByOne("searching COM2 at \\d+ bit/s\n");
  const struct {
    QStringList args;
    bool atOnce;
  } cases[] = {{{"find", "--json"}, true}, {{"find", "--json", "--one-by-one"}, false}};
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Each mode must print exactly one of the two forms.
    EXPECT_EQ(run.err.contains(atOnce), c.atOnce) << run.err.toStdString();
    EXPECT_EQ(run.err.contains(oneByOne), !c.atOnce) << run.err.toStdString();
    const std::vector<QJsonObject> radios = JsonLines(run.out);
    ASSERT_EQ(radios.size(), 1u);
    // Both modes give the same answer: the radio on COM2, serial 000002.
    EXPECT_EQ(radios[0]["port"].toString(), "COM2");
    EXPECT_EQ(radios[0]["radio"].toObject()["serial_number"].toString(), "000002");
  }
}

// With several radios -o names a folder: each radio's settings in a file named by its serial
// number, none lost to another radio's.
TEST_F(CliSimSlow, ReadWithSeveralRadiosSavesOneFilePerSerialNumber) {
  WritePortMap("COM1=sim:serial=000001,unit=1\nCOM2=sim:serial=000002\n");
  const CliRun run = RunCli({"read", "--all", "-o", "units/"});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  // Only the start is checked, enough to tell the BASE's file from the REMOTE's factory text
  // below.
  EXPECT_TRUE(readRaw("units/000001.cfg").starts_with("1,0,")) << "the BASE";
  EXPECT_EQ(readRaw("units/000002.cfg"), kFactory6310);

  // The folder nowhere does not exist, so the file cannot be created: 73.
  const CliRun unwritable = RunCli({"read", "--port", "COM2", "-o", "nowhere/unit.cfg"});
  EXPECT_EQ(unwritable.code, 73) << unwritable.err.toStdString();

  // Both simulated radios give the same serial number, so both would be saved to the same file.
  WritePortMap("COM1=sim:serial=000001\nCOM2=sim:serial=000001\n");
  const CliRun twins = RunCli({"read", "--all", "-o", "twins"});
  // With several radios, -o must name an existing folder; until it exists, it is a usage error.
  EXPECT_EQ(twins.code, 64) << "twins/ is not a folder yet";
  std::filesystem::create_directory("twins");
  const CliRun same = RunCli({"read", "--all", "-o", "twins"});
  // The collision is found before anything is saved, so the folder stays empty and neither radio's
  // file overwrites the other's.
  EXPECT_EQ(same.code, 73) << same.out.toStdString();
  EXPECT_TRUE(same.out.contains("another radio gives the serial number 000001"));
  EXPECT_TRUE(std::filesystem::is_empty("twins"));
}

// The scan of a port starts where the tool last found a radio there (lastfound.ini), or at
// --rate: a radio at 38400 bit/s answers the first wake-up. A memory gone stale only costs its
// first step: the radio is still found where it is, and the memory follows it.
TEST_F(CliSimSlow, TheScanStartsWhereTheRadioWasLastFound) {
  // Each row gives the port map, the memory file before the run, extra arguments, the rate at
  // which the radio must be found, and whether the scan must go past its first step.
  const struct Row {
    const char* what;
    const char* radio;
    const char* memory;  // lastfound.ini before the run; nullptr: none
    QStringList extra;
    int rate;       // where it is found
    bool searched;  // the scan went past its first step
  } rows[] = {
      {"remembered", "COM1=sim:rate=38400\n", "COM1=38400,8,0\n", {}, 38400, false},
      {"--rate", "COM1=sim:rate=38400\n", nullptr, {"--rate", "38400"}, 38400, false},
      {"stale", "COM1=sim\n", "COM1=19200,8,0\nCOM2=4800,7,2\n", {}, 9600, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The memory is removed before every row, so no row sees what the row before left behind.
    std::filesystem::remove(kFoundPortsFile);
    if (row.memory) writeRaw(kFoundPortsFile, row.memory);
    WritePortMap(row.radio);
    // The row's extra arguments are appended after the fixed find arguments.
    const CliRun run = RunCli(QStringList{"find", "--port", "COM1", "--json"} + row.extra);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::vector<QJsonObject> radios = JsonLines(run.out);
    ASSERT_EQ(radios.size(), 1u);
    EXPECT_EQ(radios[0]["radio"].toObject()["rate"].toInt(), row.rate);
    // "searching at" appears only when the first rate tried does not find the radio.
    EXPECT_EQ(run.err.contains("searching at"), row.searched) << run.err.toStdString();
    const FoundPorts now = ParseFoundPorts(readRaw(kFoundPortsFile));
    ASSERT_TRUE(now.contains("COM1"));
    // The memory follows the radio: in the stale row, 19200 becomes 9600.
    EXPECT_EQ(now.at("COM1").rate, static_cast<uint32_t>(row.rate));
    // Only the stale row remembers COM2; that memory must survive the update of COM1.
    if (row.memory && std::string(row.memory).find("COM2") != std::string::npos) {
      EXPECT_TRUE(now.contains("COM2")) << "other ports' memories are kept";
    }
  }
  // --rate takes a number; "fast" is a usage error (64).
  EXPECT_EQ(RunCli({"find", "--port", "COM1", "--rate", "fast"}).code, 64);
}
