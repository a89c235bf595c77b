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
#include <set>

#include "CommPort.h"
#include "ExitCodes.h"
#include "LineSettings.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "SimStoredValue.h"
#include "SlotRunner.h"
#include "Station.h"
#include "TestDirectory.h"
#include "WaitUntil.h"

namespace {
// The factory settings of the default simulated 6310 REMOTE, as Save Settings writes them,
// with the power at 0.
constexpr const char* kProfile =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,0,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

bool waitUntil(const std::function<bool()>& done, int ms = 60000) { return WaitUntil(done, ms); }

// The kinds of slot, by what the port tells of its modem lines: it reports them, it cannot (a
// pseudo-terminal), or it reports lines the radio never raises (a three-wire cable).
struct SlotKind {
  const char* name;
  const char* options;
};
constexpr SlotKind kWithLines{"lines", ""};
constexpr SlotKind kNoLines{"no lines", "lines=0,"};
constexpr SlotKind kThreeWire{"three-wire", "dsr=0,cts=0,linked=0,"};

// The commands the program wrote to the port between two moments, each once.
std::set<std::string> commandsWritten(const std::string& port, SimLink::Clock::time_point from,
                                      SimLink::Clock::time_point to) {
  std::string text;
  for (const SimLink::Written& w : SimLink::forPort(port)->written())
    if (w.at >= from && w.at <= to) text += w.bytes;
  std::set<std::string> commands;
  for (const QString& c : QString::fromStdString(text).split('\r', Qt::SkipEmptyParts))
    commands.insert(c.toStdString());
  return commands;
}

std::string storedOn(const std::shared_ptr<SimRadioPeer>& radio, const std::string& name) {
  std::string v;
  radio->withRadio([&](SimRadio& r) { v = r.value(name, true); });
  return v;
}

// The slots' pauses, the exchanges and the simulated radios run on virtual time: the probes'
// pauses and a booting radio's growing waits pass at once, in the order they fall due.
struct StationSlow : testing::Test {
  void SetUp() override {
    // The test's own thread takes part from the start: while it sets up, the clock stands
    // still, or a slot thread's retries could move it on by seconds before the first wait here.
    WaitClock::takePart();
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
  void mapRadios(const std::vector<std::string>& serials, const SlotKind& kind = kWithLines) {
    std::string map;
    for (std::size_t i = 0; i < serials.size(); ++i)
      map += "COM" + std::to_string(i + 1) + "=sim:" + kind.options +
             "power=0,paced=0,serial=" + serials[i] + "\n";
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
    if (!keepHistory) inputs.history = std::nullopt;
    QString error;
    ASSERT_TRUE(station.start(inputs, error)) << error.toStdString();
  }
  void stopStation() {
    station.stop();
    ASSERT_TRUE(waitUntil([this] { return !station.running(); }));
    units.clear();
    notices.clear();
    SimLink::resetAll();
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

  VirtualTime time;  // made first and ended last: the station's threads wait on it
  Station station;
  bool keepHistory = true;  // false: each station run starts with no unit known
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
    EXPECT_EQ(unit.written, (QStringList{"network_number=" + QString::number(n), "power=0"}));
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

// A radio pulled at each step of its work fails with 74 once the slot sees it go: the remaining
// writes never go out, the report names what was written and whether the store went out, and
// the radio holds what it heard. The slot then serves the radio again.
TEST_F(StationSlow, ARadioPulledAtAnyStepFails74AtOnceWithWhatItHadWrittenAndStored) {
  struct Case {
    SlotKind kind;
    SlotState pullAt;
  };
  const Case cases[] = {
      {kWithLines, SlotState::Reading}, {kWithLines, SlotState::Writing},
      {kWithLines, SlotState::Storing}, {kWithLines, SlotState::Verifying},
      {kNoLines, SlotState::Reading},   {kNoLines, SlotState::Writing},
      {kNoLines, SlotState::Storing},   {kNoLines, SlotState::Verifying},
  };
  keepHistory = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + ", pulled in state " + std::to_string(int(c.pullAt)));
    mapRadios({"000001"}, c.kind);
    // Each exchange takes the 150 ms of silence: the pull lands within the pass.
    writeRaw("init.ini", "");
    writeRaw("unit.cfg", "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,");
    start();
    SimLink::Clock::time_point pulledAt{};
    bool pulled = false;
    const auto pull = QObject::connect(&station, &Station::slotChanged, [&](int slot) {
      const SlotView& v = station.slotViews()[static_cast<std::size_t>(slot)];
      if (pulled || v.state != c.pullAt || (c.pullAt == SlotState::Writing && v.step < 2)) return;
      pulledAt = SimLink::Clock::now();
      pulled = SetSimRadioPower("COM1", false);
    });
    ASSERT_TRUE(plugIn("COM1"));
    ASSERT_TRUE(waitUntil([&] { return !units.empty(); }));
    const auto reportedAt = SimLink::Clock::now();
    QObject::disconnect(pull);
    ASSERT_TRUE(pulled);
    const UnitReport u = units[0];
    EXPECT_EQ(u.code, kExitIoError) << u.reason.toStdString();
    EXPECT_FALSE(u.verified);
    const std::set<std::string> after = commandsWritten("COM1", pulledAt, reportedAt);
    switch (c.pullAt) {
      case SlotState::Reading:
        EXPECT_TRUE(u.written.isEmpty());
        EXPECT_FALSE(u.stored);
        break;
      case SlotState::Writing:
        EXPECT_TRUE(u.reason.contains("is gone")) << u.reason.toStdString();
        EXPECT_TRUE(u.reason.contains("not stored")) << u.reason.toStdString();
        EXPECT_FALSE(u.written.filter("network_number=").isEmpty())
            << u.written.join(',').toStdString();
        EXPECT_FALSE(u.stored);
        // At most the exchange under way when it went; never the store.
        EXPECT_LE(after.size(), 1u) << after.size();
        EXPECT_FALSE(after.contains("m>"));
        EXPECT_EQ(SimStoredValue("COM1", "wn"), "00");
        break;
      case SlotState::Storing: {
        // The pull and the store race: the report says stored exactly when the store ("m>"
        // and its CR) went out on the wire, and a store that never went out left the radio
        // with what it had.
        std::string wire;
        for (const SimLink::Written& w : SimLink::forPort("COM1")->written()) wire += w.bytes;
        EXPECT_EQ(u.stored, wire.find("m>\r") != std::string::npos) << u.reason.toStdString();
        EXPECT_EQ(u.written.size(), 5) << u.written.join(',').toStdString();
        if (!u.stored) {
          EXPECT_TRUE(u.reason.contains("not stored")) << u.reason.toStdString();
          EXPECT_EQ(SimStoredValue("COM1", "wn"), "00");
        }
        break;
      }
      default:
        EXPECT_TRUE(u.reason.contains("stored, not verified")) << u.reason.toStdString();
        EXPECT_TRUE(u.stored);
        EXPECT_EQ(u.written.size(), 5) << u.written.join(',').toStdString();
        EXPECT_EQ(SimStoredValue("COM1", "wn"), "01");
        // One wake-up at the rate the pass left, no search at other rates.
        EXPECT_TRUE(after.empty() || after.size() <= 3u) << after.size();
        break;
    }
    // A port without lines has no CTS to hold a write: none waited for it, so a pull there is
    // seen by the exchange left unanswered, never by a write timing out.
    if (c.kind.options == kNoLines.options) {
      for (const SimLink::Written& w : SimLink::forPort("COM1")->written())
        EXPECT_FALSE(w.settings.ctsFlow) << w.bytes;
    }
    if (c.kind.options == kWithLines.options && c.pullAt == SlotState::Writing) {
      // Plugged in again it is written whole: a failed unit was not provisioned.
      ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Waiting; }));
      const UnitReport retried = serve("COM1", 0);
      EXPECT_EQ(retried.code, 0) << retried.reason.toStdString();
      EXPECT_TRUE(retried.provisioned);
    }
    stopStation();
  }
}

// Between two looks at a slot its radio is replaced by another: the other is a new unit, served
// with its own values, whatever the slot can tell of its lines.
TEST_F(StationSlow, ARadioSwappedInAfterAPassIsServedAsANewUnitOnEveryKindOfSlot) {
  keepHistory = false;
  for (const SlotKind& kind : {kWithLines, kNoLines, kThreeWire}) {
    SCOPED_TRACE(kind.name);
    mapRadios({"000001"}, kind);
    start();
    ASSERT_TRUE(plugIn("COM1"));
    ASSERT_TRUE(waitUntil([&] { return units.size() == 1; }));
    EXPECT_EQ(units[0].code, 0) << units[0].reason.toStdString();
    ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Done; }));
    // The slot watches again; then the first radio out and the second in at once, as quick as
    // hands can.
    const std::shared_ptr<SimLink> link = SimLink::forPort("COM1");
    ASSERT_TRUE(waitUntil([&] { return link->isOpen(); }));
    ProcessEventsFor(300);
    const auto first = std::dynamic_pointer_cast<SimRadioPeer>(link->peer());
    ASSERT_TRUE(SetSimRadioPower("COM1", false));
    const auto second = std::dynamic_pointer_cast<SimRadioPeer>(
        MakeSimRadio(std::string(kind.options) + "paced=0,serial=000002"));
    link->setPeer(second);
    second->attach(*link);
    ASSERT_TRUE(waitUntil([&] { return units.size() == 2; })) << int(state(0));
    const UnitReport u = units[1];
    EXPECT_EQ(u.serialNumber, "000002");
    EXPECT_EQ(u.code, 0) << u.reason.toStdString();
    EXPECT_TRUE(u.provisioned);
    EXPECT_EQ(storedOn(second, "wn"), "02");
    EXPECT_EQ(storedOn(first, "wn"), "01");
    EXPECT_EQ(station.slotViews()[0].serialNumber, "000002");
    stopStation();
  }
}

// A radio whose lines are up before it answers (still booting) is searched for again, and
// served once it answers.
TEST_F(StationSlow, LinesUpWithARadioNotYetAnsweringAreSearchedAgainUntilItAnswers) {
  struct Booting : SimPeer {
    void receive(SimLink&, const std::string&, const LineSettings&) override {}
  };
  mapRadios({"000001"});
  keepHistory = false;
  const std::shared_ptr<SimLink> link = SimLink::forPort("COM1");
  link->setPeer(std::make_shared<Booting>());
  link->setLines({true, true, false});
  start();
  // The first search, at every rate, ends without a radio.
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Found; }));
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Waiting; }, 200000));
  // Booted, its lines as they were.
  const auto radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio("paced=0,serial=000001"));
  link->setPeer(radio);
  radio->attach(*link);
  ASSERT_TRUE(waitUntil([&] { return units.size() == 1; }));
  EXPECT_EQ(units[0].code, 0) << units[0].reason.toStdString();
  EXPECT_EQ(storedOn(radio, "wn"), "01");
}

// A radio of a variant listens at its fixed line settings only; a probed slot finds it there.
TEST_F(StationSlow, AVariantRadioOnASlotWithoutLinesIsProbedAtItsOwnSettings) {
  writeRaw("init.ini", "IORadio=1\r\nFastReplies=1\r\n");
  writeRaw("comports.ini", "COM1=sim:lines=0,variant=ioradio,power=0,paced=0,serial=000001\n");
  ReloadPortMap();
  keepHistory = false;
  start();
  SimLink::Clock::time_point found{};
  QObject::connect(&station, &Station::slotChanged, [&](int) {
    if (found == SimLink::Clock::time_point{} && state(0) == SlotState::Found)
      found = SimLink::Clock::now();
  });
  ASSERT_TRUE(plugIn("COM1"));
  ASSERT_TRUE(waitUntil([&] { return units.size() == 1; }));
  const SimLink::Clock::time_point passed = SimLink::Clock::now();
  EXPECT_EQ(units[0].serialNumber, "000001") << units[0].reason.toStdString();
  EXPECT_EQ(units[0].code, kExitOk) << units[0].reason.toStdString();
  // The radio stays: the probes that ask whether it is still there find it, and it is served
  // once.
  const std::chrono::milliseconds probeTurn =
      SlotRunner::kGoneProbeWait + SlotRunner::kResetGap + std::chrono::seconds(1);
  waitUntil([] { return false; }, static_cast<int>(2 * probeTurn.count()));
  EXPECT_EQ(units.size(), 1u);
  EXPECT_EQ(state(0), SlotState::Done);
  // Every byte went out at the settings the radio listened at: its fixed ones until the
  // profile's rate (9600, "sd17") moved it, the new rate after, the probes after the unit too.
  // The CR that closes "sd" still goes at the old rate (the radio has moved already).
  const std::vector<SimLink::Written> written = SimLink::forPort("COM1")->written();
  int afterRateWrite = -1;  // writes since "sd17"
  int probesAfter = 0;
  for (const SimLink::Written& w : written) {
    const bool moved = afterRateWrite >= 1;
    const char* when = w.at < found ? "before found" : moved ? "after the rate moved" : "found";
    EXPECT_EQ(DescribeLineSettings(w.settings), moved ? "9600 8-N-1" : "38400 8-N-1")
        << when << ": " << w.bytes;
    if (afterRateWrite >= 0) ++afterRateWrite;
    if (w.bytes == "sd17") afterRateWrite = 0;
    probesAfter += w.at > passed && w.bytes == "zh?" ? 1 : 0;
  }
  EXPECT_GT(afterRateWrite, 1);
  EXPECT_GE(probesAfter, 1);
}

// A port of the map whose device is not there is named once, on its tile and as a notice.
TEST_F(StationSlow, AMapPortWhoseDeviceIsMissingIsNamedOnce) {
  writeRaw("comports.ini", "COM1=/dev/ttyQLWMISSING9\n");
  ReloadPortMap();
  start();
  ASSERT_TRUE(waitUntil([&] { return state(0) == SlotState::Unusable; }, 10000));
  // Past the slot's next try: still named once.
  waitUntil([] { return false; }, 6000);
  EXPECT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
  EXPECT_TRUE(notices.value(0).startsWith("COM1: ")) << notices.value(0).toStdString();
  EXPECT_FALSE(station.slotViews()[0].problem.isEmpty());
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
