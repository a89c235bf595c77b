// SPDX-License-Identifier: Apache-2.0
// After qlwizard-cli lets go of a radio, the radio runs as it would after a power cycle: the
// read-out's CTS check makes a REMOTE a BASE for a moment ("wb1") and a REMOTE again ("wb0"),
// and the "wb0" must reach the radio however soon the port closes after it. Checked on what
// radiosim holds when each opening of its port ends, not on what the tool printed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "CliProcess.h"
#include "RadiosimProcess.h"
#include "TestDirectory.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE with the power at 0.
constexpr const char* kProfile =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,0,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

// A radiosim (a REMOTE) whose log the test reads.
struct LoggedRadio {
  explicit LoggedRadio(const std::string& serial, const std::string& name)
      : log(name + ".log"), sim({"--escape=unlimited", "--power=0", "--serial=" + serial}, log) {}
  std::string log;
  RadiosimProcess sim;
  std::string text() const { return readRaw(log); }
  // Every "wb1" the radio took has had its port closed since.
  bool settled() const {
    const std::string t = text();
    const auto check = t.rfind("received \"wb1");
    return check == std::string::npos || t.find("port closed", check) != std::string::npos;
  }
};

// Waits for the radio to notice the last close; then checks that the CTS check ran on it and
// that no opening of its port ended with settings it does not hold stored.
void expectLeftAsFound(const LoggedRadio& radio) {
  QElapsedTimer clock;
  clock.start();
  while (!radio.settled() && clock.elapsed() < 30000) QThread::msleep(20);
  const std::string log = radio.text();
  EXPECT_NE(log.find("received \"wb1"), std::string::npos) << log;
  EXPECT_EQ(log.find("running unstored"), std::string::npos) << log;
}
}  // namespace

TEST(LeftAsFoundSlow, ReadAndVerifyLeaveTheRadioARemote) {
  const QStringList commands[] = {
      {"read", "--port", "COM1"},
      {"read", "--port", "COM1", "-o", "saved.cfg"},
      {"verify", "unit.cfg", "--port", "COM1"},
  };
  writeRaw("unit.cfg", kProfile);
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    LoggedRadio radio("000001", "radio");
    ASSERT_TRUE(radio.sim.control("power=1"));
    WritePortMap("COM1=" + radio.sim.path() + "\n");
    const CliRun run = RunCli(args);
    EXPECT_NE(run.code, -1) << run.err.toStdString();
    expectLeftAsFound(radio);
  }
}

// The three endings of a unit on which the read-out is the last exchange: the read-back after
// the store, a unit without a CSV row, and a unit seen again (verified only).
TEST(LeftAsFoundSlow, TheStationLeavesEveryRadioARemote) {
  LoggedRadio known("000001", "known"), unlisted("000009", "unlisted");
  WritePortMap("COM1=" + known.sim.path() + "\nCOM2=" + unlisted.sim.path() + "\n");
  writeRaw("init.ini", "FastReplies=1\r\n");
  writeRaw("unit.cfg", kProfile);
  writeRaw("units.csv", "serial_number,network_number\n000001,1\n");
  QProcess station;
  station.start(CLI_PATH,
                {"station", "unit.cfg", "--values", "units.csv", "--json", "--ports", "COM1,COM2"});
  ASSERT_TRUE(station.waitForStarted());
  QString err;
  const auto waitFor = [&](const QString& text, qsizetype from) {
    QElapsedTimer clock;
    clock.start();
    while (err.indexOf(text, from) < 0 && clock.elapsed() < 90000) {
      station.waitForReadyRead(100);
      err += QString::fromLocal8Bit(station.readAllStandardError());
    }
    return err.indexOf(text, from) >= 0;
  };
  // The known radio twice (provisioned, then verified only), then the unlisted one.
  for (const auto& [radio, slot] :
       {std::pair{&known, "COM1"}, {&known, "COM1"}, {&unlisted, "COM2"}}) {
    const qsizetype from = err.size();
    ASSERT_TRUE(radio->sim.control("power=1"));
    ASSERT_TRUE(waitFor(QString(slot) + ": done", from)) << err.toStdString();
    ASSERT_TRUE(radio->sim.control("power=0"));
    ASSERT_TRUE(waitFor(QString(slot) + ": waiting for a radio", from)) << err.toStdString();
  }
  SignalChild(station, SIGINT);
  ASSERT_TRUE(station.waitForFinished(60000));
  const std::vector<QJsonObject> units = JsonLines(station.readAllStandardOutput());
  ASSERT_EQ(units.size(), 3u);
  EXPECT_TRUE(units[0]["provisioned"].toBool());
  EXPECT_FALSE(units[1]["provisioned"].toBool());
  EXPECT_EQ(units[2]["code"].toInt(), 65);
  expectLeftAsFound(known);
  expectLeftAsFound(unlisted);
}
