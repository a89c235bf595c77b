// SPDX-License-Identifier: Apache-2.0
// Every port of a list scanned at once, with scripted ports in place of the serial line: which
// answer the scan settles on, which ports it stops, what reaches the window and the log.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "LogFile.h"
#include "PortsAtOnce.h"
#include "Preferences.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"

namespace {
using namespace std::chrono_literals;

// What a scripted port does: its log lines, then its end, once its gate is open (a closed gate
// holds it as a port still trying rates would be held).
struct Script {
  ScanEnd end = ScanEnd::NotFound;
  const std::atomic<bool>* gate = nullptr;
};

ScanEnd runScript(const Script& s, const PortTask& task) {
  const std::string name = task.name.toStdString();
  for (int i = 0; i < 3; ++i) {
    WriteLogFile(name + " line " + std::to_string(i), true);
    task.trying(1200u * (i + 1), static_cast<uint8_t>(i % 2 ? 2 : 0));
    task.step();
    std::this_thread::yield();
  }
  while (s.gate && !s.gate->load())
    if (task.stopped()) return ScanEnd::Cancelled;
  if (s.end == ScanEnd::Found) WriteLogFile("Radio found on " + name, true);
  return s.end;
}

// Runs until every port is stopped; a port with no radio found yet.
ScanEnd untilStopped(const PortTask& task) {
  task.trying(9600, 0);
  while (!task.stopped()) std::this_thread::sleep_for(1ms);
  return ScanEnd::Cancelled;
}

std::vector<std::string> logLines() {
  std::vector<std::string> lines;
  const std::string log = readRaw("logfile.dat");
  for (std::size_t at = log.find("\r\n") + 2, i = 0; at < log.size(); at = i + 2) {
    i = log.find("\r\n", at);
    lines.push_back(log.substr(at, i - at));
  }
  // The run header's two lines.
  return lines.size() >= 1 ? std::vector<std::string>(lines.begin() + 1, lines.end()) : lines;
}

std::vector<std::string> linesOf(std::initializer_list<const char*> ports, bool found = false) {
  std::vector<std::string> lines;
  for (const char* p : ports)
    for (int i = 0; i < 3; ++i) lines.push_back(std::string(p) + " line " + std::to_string(i));
  if (found) lines.push_back(std::string("Radio found on ") + *(ports.end() - 1));
  return lines;
}

std::size_t threadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

struct Watched {
  std::map<int, PortProgress> last;
  std::vector<int> stopped;
  int steps = 0;
  AtOnceLink link() {
    AtOnceLink l;
    l.step = [this] { ++steps; };
    l.progress = [this](int i, const PortProgress& p) { last[i] = p; };
    l.stop = [this](int i) { stopped.push_back(i); };
    return l;
  }
};
}  // namespace

TEST(PortsAtOnce, TheEarlierPortWinsEvenWhenALaterOneAnswersFirst) {
  std::atomic<bool> gate{false};
  Watched w;
  AtOnceLink link = w.link();
  // The first port finds its radio only after the second one has, and the third is stopped as
  // soon as the second has found one.
  link.cancelled = [&] {
    if (w.last[1].state == PortScanState::Found && !w.stopped.empty()) gate = true;
    return false;
  };
  const PortScan scan = [&](const PortTask& t) {
    if (t.index == 0) return runScript({ScanEnd::Found, &gate}, t);
    if (t.index == 1) return runScript({ScanEnd::Found}, t);
    return untilStopped(t);
  };
  const AtOnceResult r = RunPortsAtOnce("213", scan, link);
  EXPECT_EQ(r.end, ScanEnd::Found);
  EXPECT_EQ(r.winner, 0);
  EXPECT_EQ(w.stopped, (std::vector<int>{2})) << "the port that found a radio has ended by itself";
  EXPECT_EQ(w.last[0].port, "COM2");
  EXPECT_EQ(w.last[0].state, PortScanState::Found);
  EXPECT_TRUE(w.last[2].stopped);
  EXPECT_EQ(logLines(), linesOf({"COM2"}, true)) << "only the winner's story: no later port";
}

TEST(PortsAtOnce, ALaterPortIsTakenOnceEveryEarlierPortHasNone) {
  std::atomic<bool> gate{false};
  Watched w;
  AtOnceLink link = w.link();
  link.cancelled = [&] {
    if (w.last[1].state == PortScanState::Found) gate = true;
    return false;
  };
  const PortScan scan = [&](const PortTask& t) {
    if (t.index == 0) return runScript({ScanEnd::NotFound, &gate}, t);
    if (t.index == 1) return runScript({ScanEnd::Found}, t);
    return untilStopped(t);
  };
  const AtOnceResult r = RunPortsAtOnce("123", scan, link);
  EXPECT_EQ(r.end, ScanEnd::Found);
  EXPECT_EQ(r.winner, 1);
  std::vector<std::string> expected = linesOf({"COM1"});
  const std::vector<std::string> second = linesOf({"COM2"}, true);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(logLines(), expected);
}

TEST(PortsAtOnce, NoRadioLogsEveryPortsLinesTogetherInListOrder) {
  Watched w;
  const AtOnceResult r = RunPortsAtOnce(
      "912345678", [](const PortTask& t) { return runScript({}, t); }, w.link());
  EXPECT_EQ(r.end, ScanEnd::NotFound);
  EXPECT_EQ(r.winner, -1);
  EXPECT_EQ(logLines(),
            linesOf({"COM9", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
  EXPECT_EQ(w.steps, 9 * 3) << "every port's failed rate steps reach the progress bar";
  ASSERT_EQ(w.last.size(), 9u);
  EXPECT_EQ(w.last[0].port, "COM9");
  EXPECT_EQ(w.last[0].rate, 3600u) << "the last attempt";
  EXPECT_EQ(w.last[0].parity, 0);
  EXPECT_EQ(w.last[8].state, PortScanState::NoRadio);
  EXPECT_TRUE(w.stopped.empty());
}

TEST(PortsAtOnce, CancelStopsEveryPortAndLeavesNoThread) {
  // A thread started first: a thread checker starts its own helper thread with the first one.
  std::thread([] {}).join();
  const std::size_t before = threadCount();
  Watched w;
  AtOnceLink link = w.link();
  // Cancelled once every port is under way.
  link.cancelled = [&] {
    int going = 0;
    for (const auto& [i, p] : w.last) going += p.rate != 0;
    return going == 4;
  };
  const AtOnceResult r = RunPortsAtOnce("1234", untilStopped, link);
  EXPECT_EQ(r.end, ScanEnd::Cancelled);
  EXPECT_EQ(r.winner, -1);
  EXPECT_EQ(w.stopped.size(), 4u);
  for (const auto& [i, p] : w.last) EXPECT_TRUE(p.stopped) << i;
  EXPECT_EQ(threadCount(), before);
}

TEST(PortsAtOnce, APortThatCannotReceiveEndsTheScan) {
  Watched w;
  const PortScan scan = [](const PortTask& t) {
    return t.index == 1 ? ScanEnd::ThreadFailed : untilStopped(t);
  };
  const AtOnceResult r = RunPortsAtOnce("123", scan, w.link());
  EXPECT_EQ(r.end, ScanEnd::ThreadFailed);
  EXPECT_EQ(w.stopped, (std::vector<int>{0, 2}));
}

namespace {
// A peer that never answers.
struct Silent : SimPeer {
  void receive(SimLink&, const std::string&, const LineSettings&) override {}
};

// The real thing on simulated ports: COM1 is named but missing, COM2 holds a radio at 9600 bit/s,
// COM3 is silent.
struct PortsAtOnceSim : testing::Test {
  void SetUp() override {
    std::ofstream("comports.ini") << "COM2=sim\nCOM3=sim\n";
    SimLink::resetAll();
    SimLink::setPeerFactory(MakeSimRadio);
    ReloadPortMap();
    silence("COM3");
    inputs.setupLoaded = true;
    inputs.rates = {"1200", "9600"};
  }
  // DSR and CTS up, so writes go out, but nothing answers.
  static void silence(const char* port) {
    auto link = SimLink::forPort(port);
    link->setPeer(std::make_shared<Silent>());
    link->setLines({true, true, false});
  }
  void TearDown() override {
    into.close();
    SimLink::resetAll();
  }
  DiscoveryInputs inputs;
  CommPort into;
  FoundRadio found;
};
}  // namespace

TEST_F(PortsAtOnceSim, TheFoundPortIsHandedOverAwakeAndTheOthersAreClosed) {
  std::map<int, PortProgress> last;
  DiscoveryLink link;
  link.portProgress = [&](int i, const PortProgress& p) { last[i] = p; };
  ASSERT_EQ(ScanPortsAtOnce(into, "123", 8, inputs, link, found), ScanEnd::Found);
  EXPECT_EQ(found.port, "COM2");
  EXPECT_EQ(found.rate, 9600u);
  EXPECT_EQ(into.name(), "COM2");
  EXPECT_EQ(into.settings().BaudRate, 9600u);
  EXPECT_FALSE(SimLink::forPort("COM3")->isOpen());
  EXPECT_EQ(last[0].state, PortScanState::NoRadio);
  EXPECT_TRUE(last[2].stopped);
  // Still in configuration mode: a query is answered without a new wake-up.
  EXPECT_FALSE(SendCommand(into, "zn?", PreferredExchange()).empty());
}

TEST_F(PortsAtOnceSim, CancelClosesEveryPort) {
  silence("COM2");
  DiscoveryLink link;
  std::map<int, PortProgress> last;
  link.portProgress = [&](int i, const PortProgress& p) { last[i] = p; };
  link.cancelled = [&] { return last[1].rate != 0 && last[2].rate != 0; };
  EXPECT_EQ(ScanPortsAtOnce(into, "123", 8, inputs, link, found), ScanEnd::Cancelled);
  EXPECT_FALSE(into.valid());
  EXPECT_FALSE(SimLink::forPort("COM2")->isOpen());
  EXPECT_FALSE(SimLink::forPort("COM3")->isOpen());
}
