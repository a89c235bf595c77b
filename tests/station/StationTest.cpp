// SPDX-License-Identifier: Apache-2.0
// A station serving simulated radios that are plugged in and out while it runs: each unit is
// found, written with its own values, verified and reported once; the slots go on after a
// failure, a stop leaves no unit passed that was not, and a held port is named once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>
#include <functional>

#include "CommPort.h"
#include "ExitCodes.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "SimStoredValue.h"
#include "Station.h"
#include "TestDirectory.h"
#include "WaitUntil.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE, as Save Settings writes them,
// with the power at 0.
constexpr const char* kProfile =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,0,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

bool waitUntil(const std::function<bool()>& done, int ms = 60000) { return WaitUntil(done, ms); }

struct StationSlow : testing::Test {
  void SetUp() override {
    SimLink::resetAll();
    SimLink::setPeerFactory(MakeSimRadio);
    // The replies end at the radio's prompt: the units take a second or two each.
    writeRaw("init.ini", "FastReplies=1\r\n");
    writeRaw("unit.cfg", kProfile);
    writeRaw("units.csv", "serial_number,network_number\n000001,1\n000002,2\n000003,3\n");
    QObject::connect(&station, &Station::unitReported,
                     [this](const UnitReport& u) { units.push_back(u); });
    QObject::connect(&station, &Station::notice, [this](const QString& t) { notices << t; });
  }
  void TearDown() override {
    station.stop();
    waitUntil([this] { return !station.running(); });
    SimLink::setPeerFactory(nullptr);
    SimLink::resetAll();
  }

  // Radios on COM1.., unplugged at first, with these serial numbers.
  void mapRadios(const std::vector<std::string>& serials) {
    std::string map;
    for (std::size_t i = 0; i < serials.size(); ++i)
      map += "COM" + std::to_string(i + 1) + "=sim:power=0,paced=0,serial=" + serials[i] + "\n";
    writeRaw("comports.ini", map);
    ReloadPortMap();
  }
  void start(bool again = false, bool anyModel = false) {
    Station::Inputs inputs;
    inputs.anyModel = anyModel;
    inputs.profile = "unit.cfg";
    inputs.values = "units.csv";
    inputs.report = "report.jsonl";
    inputs.again = again;
    inputs.watchUsb = false;
    QString error;
    ASSERT_TRUE(station.start(inputs, error)) << error.toStdString();
  }
  SlotState state(int slot) { return station.slotViews().at(static_cast<std::size_t>(slot)).state; }
  // The slot's thread makes the simulated radio when it first opens the port.
  static bool plugIn(const std::string& port) {
    return waitUntil([&] { return SetSimRadioPower(port, true); }, 10000);
  }
  // Plugs the radio in and waits for its unit's report; unplugs it and waits for the slot.
  UnitReport serve(const std::string& port, int slot) {
    const std::size_t before = units.size();
    EXPECT_TRUE(plugIn(port));
    EXPECT_TRUE(waitUntil([&] { return units.size() > before; })) << port;
    EXPECT_TRUE(SetSimRadioPower(port, false));
    EXPECT_TRUE(waitUntil([&] { return state(slot) == SlotState::Waiting; })) << port;
    return units.size() > before ? units.back() : UnitReport{};
  }

  Station station;
  std::vector<UnitReport> units;
  QStringList notices;
};
}  // namespace

TEST_F(StationSlow, RadiosPluggedInOneAfterAnotherGetTheirOwnValuesAndAReturnIsOnlyVerified) {
  mapRadios({"000001", "000002", "000003"});
  start();
  for (int n = 1; n <= 3; ++n) {
    const std::string port = "COM" + std::to_string(n);
    SCOPED_TRACE(port);
    const UnitReport unit = serve(port, n - 1);
    EXPECT_EQ(unit.code, 0) << unit.reason.toStdString();
    EXPECT_EQ(unit.slot, QString::fromStdString(port));
    EXPECT_EQ(unit.serialNumber, QString("00000%1").arg(n));
    EXPECT_TRUE(unit.provisioned);
    EXPECT_TRUE(unit.verified);
    EXPECT_EQ(unit.written, (QStringList{"network_number", "power"}));
    EXPECT_EQ(SimStoredValue(port, "wn"), "0" + std::to_string(n));
    EXPECT_EQ(station.counts().passed, n);
  }
  // The second radio comes back: read and compared, nothing written.
  const UnitReport again = serve("COM2", 1);
  EXPECT_EQ(again.code, 0) << again.reason.toStdString();
  EXPECT_FALSE(again.provisioned);
  EXPECT_TRUE(again.verified);
  EXPECT_TRUE(again.written.isEmpty());
  EXPECT_EQ(SimLink::forPort("COM2")->writtenText().find("wn02\r"),
            SimLink::forPort("COM2")->writtenText().rfind("wn02\r"))
      << "written once";

  // The report file holds each unit's line, in the order they were decided.
  QStringList serials;
  for (const QByteArray& line : QByteArray::fromStdString(readRaw("report.jsonl")).split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    serials << o["serial_number"].toString() + (o["provisioned"].toBool() ? "+" : "=");
    EXPECT_EQ(o["code"].toInt(-1), 0);
  }
  EXPECT_EQ(serials, (QStringList{"000001+", "000002+", "000003+", "000002="}));
  EXPECT_EQ(station.counts().failed, 0);
}

TEST_F(StationSlow, WithAgainAReturningUnitIsWrittenAgain) {
  mapRadios({"000001"});
  start(true);
  EXPECT_TRUE(serve("COM1", 0).provisioned);
  // The radio lost its settings meanwhile: written again.
  const UnitReport again = serve("COM1", 0);
  EXPECT_EQ(again.code, 0) << again.reason.toStdString();
  EXPECT_TRUE(again.provisioned);
}

TEST_F(StationSlow, AUnitWithoutARowAndTwoWithOneSerialNumberFailWithNothingWritten) {
  mapRadios({"000009", "000002", "000002"});
  start();
  const UnitReport stranger = serve("COM1", 0);
  EXPECT_EQ(stranger.code, kExitDataError);
  EXPECT_TRUE(stranger.reason.contains("000009 has no row")) << stranger.reason.toStdString();
  EXPECT_TRUE(stranger.written.isEmpty());
  EXPECT_EQ(SimLink::forPort("COM1")->writtenText().find("m>\r"), std::string::npos);

  ASSERT_TRUE(plugIn("COM2"));
  ASSERT_TRUE(plugIn("COM3"));
  ASSERT_TRUE(waitUntil([&] { return units.size() == 3; }));
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(units[i].slot.toStdString());
    EXPECT_EQ(units[i].code, kExitDataError);
    EXPECT_TRUE(units[i].reason.contains("gives the serial number 000002"))
        << units[i].reason.toStdString();
    EXPECT_FALSE(units[i].verified);
  }
  // The one read second wrote nothing; the first stopped at its next step.
  EXPECT_TRUE(units[2].written.isEmpty());
  EXPECT_EQ(station.counts().failed, 3);
}

// The profile of a 6310 on a 420: what the 420 lacks would be dropped without a word.
TEST_F(StationSlow, AProfileForAnotherModelFailsUntouchedUnlessAnyModelIsGiven) {
  writeRaw("comports.ini", "COM1=sim:power=0,paced=0,serial=000001,model=3\n");
  ReloadPortMap();
  for (const bool anyModel : {false, true}) {
    SCOPED_TRACE(anyModel ? "--any-model" : "the profile's model only");
    start(false, anyModel);
    const UnitReport unit = serve("COM1", 0);
    EXPECT_FALSE(unit.skipped.isEmpty());
    if (anyModel) {
      EXPECT_EQ(unit.code, 0) << unit.reason.toStdString();
      EXPECT_TRUE(unit.stored);
      EXPECT_FALSE(unit.written.isEmpty());
    } else {
      EXPECT_EQ(unit.code, kExitDataError);
      EXPECT_TRUE(unit.reason.contains("nothing written")) << unit.reason.toStdString();
      EXPECT_TRUE(unit.written.isEmpty());
      EXPECT_FALSE(unit.stored);
      EXPECT_EQ(SimLink::forPort("COM1")->writtenText().find("m>\r"), std::string::npos);
    }
    station.stop();
    ASSERT_TRUE(waitUntil([this] { return !station.running(); }));
  }
}

TEST_F(StationSlow, ARadioPulledMidApplyFails74WhileAnotherPassesAndItsSlotGoesOn) {
  mapRadios({"000001", "000002"});
  // Each exchange takes the 150 ms of silence: the pull lands within the pass.
  writeRaw("init.ini", "");
  writeRaw("unit.cfg", "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,");
  start();
  bool pulled = false;
  QObject::connect(&station, &Station::slotChanged, [&](int slot) {
    const SlotView& v = station.slotViews()[static_cast<std::size_t>(slot)];
    if (slot == 0 && v.state == SlotState::Writing && v.step >= 2 && !pulled)
      pulled = SetSimRadioPower("COM1", false);
  });
  ASSERT_TRUE(plugIn("COM1"));
  ASSERT_TRUE(plugIn("COM2"));
  ASSERT_TRUE(waitUntil([&] { return units.size() == 2; })) << [&] {
    std::string all = "pulled " + std::to_string(pulled);
    for (const UnitReport& u : units)
      all += " " + u.slot.toStdString() + ":" + std::to_string(u.code);
    for (const SlotView& v : station.slotViews()) all += " state " + std::to_string(int(v.state));
    return all;
  }();
  ASSERT_TRUE(pulled);
  for (const UnitReport& u : units) {
    SCOPED_TRACE(u.slot.toStdString());
    if (u.slot == "COM1") {
      EXPECT_EQ(u.code, kExitIoError);
      EXPECT_TRUE(u.reason.contains("stopped answering")) << u.reason.toStdString();
      EXPECT_TRUE(u.written.contains("network_number")) << u.written.join(',').toStdString();
      EXPECT_FALSE(u.written.contains("power"));
      EXPECT_FALSE(u.verified);
    } else {
      EXPECT_EQ(u.code, 0) << u.reason.toStdString();
    }
  }
  // Plugged in again it is written whole: a failed unit was not provisioned.
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Waiting; }));
  const UnitReport retried = serve("COM1", 0);
  EXPECT_EQ(retried.code, 0) << retried.reason.toStdString();
  EXPECT_TRUE(retried.provisioned);
}

TEST_F(StationSlow, AStopMidUnitReportsItInterruptedAndThenTheStationEnds) {
  mapRadios({"000001"});
  start();
  QSignalSpy stopped(&station, &Station::stopped);
  ASSERT_TRUE(plugIn("COM1"));
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Reading; }));
  station.stop();
  station.stop();
  ASSERT_TRUE(waitUntil([&] { return !station.running(); }));
  EXPECT_EQ(stopped.count(), 1);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].code, kExitInterrupted);
  EXPECT_TRUE(units[0].written.isEmpty());
  EXPECT_EQ(SimLink::forPort("COM1")->writtenText().find("m>\r"), std::string::npos);
  EXPECT_EQ(station.counts().passed, 0);
}

TEST_F(StationSlow, APortAnotherProgramHoldsIsNamedOnceAndServedWhenFreed) {
  mapRadios({"000001"});
  CommPort holder;
  ASSERT_TRUE(holder.open("COM1"));
  start();
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Unusable; }));
  // Past the slot's next try: still named once.
  waitUntil([] { return false; }, 6000);
  EXPECT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
  EXPECT_TRUE(notices.value(0).startsWith("COM1: ")) << notices.value(0).toStdString();
  EXPECT_FALSE(station.slotViews()[0].problem.isEmpty()) << int(state(0));
  holder.close();
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Waiting; }, 10000));
  EXPECT_EQ(serve("COM1", 0).code, 0);
}
