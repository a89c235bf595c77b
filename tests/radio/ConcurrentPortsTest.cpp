// SPDX-License-Identifier: Apache-2.0
// Several radios served at once, one port object and one thread each, as the command line
// does it: discovery, read-out and apply on each port, with the log saying which port a line is
// about.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

#include "ApplyOnPort.h"
#include "CommPort.h"
#include "Discovery.h"
#include "Exchange.h"
#include "LogFile.h"
#include "PortReadout.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "SimStoredValue.h"
#include "WaitUntil.h"

namespace {
// One simulated radio: the port it sits on, the option text its simulated link gets through
// comports.ini, and the values the test expects back once discovery and the read-out are done.
struct Unit {
  const char* port;
  const char* options;
  uint32_t rate;  // where the scan finds it
  int model, family;
  const char* serial;
  bool apply;  // network number 10 is written and stored
};

// COM1 is a family-2 radio that is only read. COM2 is a family-1 radio whose options carry its own
// rate, and it is the only one applied.
const Unit kUnits[] = {
    {"COM1", "model=3,unit=2,serial=0A1B2C", 9600, 420, 2, "0A1B2C", false},
    {"COM2", "model=6,unit=0,serial=5D6E7F,rate=19200", 19200, 6350, 1, "5D6E7F", true},
};

// What one thread gathers for its unit. end starts as NotFound, so a slot whose scan never
// succeeded still reads as not found.
struct Served {
  ScanEnd end = ScanEnd::NotFound;
  FoundRadio found;
  RadioConfig config;
  ReadoutResult readout;
  ApplyResult applied;
};

// Runs one unit's whole path on a CommPort of its own: the scan, the read-out into s.config, and
// for apply units the edit and the apply. The two threads therefore never share a port object.
Served serve(const Unit& unit) {
  CommPort port;
  Served s;
  DiscoveryInputs inputs;
  inputs.setupLoaded = true;
  inputs.rates = {"19200"};
  s.end = ScanPortRates(port, unit.port, 8, inputs, DiscoveryLink{}, s.found);
  // A port without a radio gets no read-out or apply, and readout and applied keep their defaults.
  if (s.end != ScanEnd::Found) return s;
  // inputs.prefs feeds both the read-out and the apply's exchange settings, so both run with the
  // scan's preferences.
  s.readout = ReadRadioOnPort(port, s.config, {}, inputs.prefs);
  if (unit.apply) {
    // 10 is what the wire check later looks for as "wn0A", which is 10 written as two hex digits.
    s.config.networkNumber.edited = 10;
    s.applied = ApplyOnPort(port, s.config, ExchangeSettingsOf(inputs.prefs));
  }
  return s;
}

// Reads logfile.dat whole in binary so the "\r\n" endings stay intact. It finds the first marker
// line and returns every CRLF-ended line after it. A missing marker gives an empty list, and a
// last piece without CRLF is dropped.
std::vector<std::string> logLinesAfter(const std::string& marker) {
  std::ifstream in("logfile.dat", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  std::vector<std::string> lines;
  std::size_t at = log.find(marker + "\r\n");
  if (at == std::string::npos) return lines;
  // Skips the marker and its two-byte CRLF; for "Serving two radios" (18 characters) at moves on
  // by 20.
  at += marker.size() + 2;
  for (std::size_t end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(log.substr(at, end - at));
  return lines;
}

// The radios' exchanges run on virtual time, each port's on a thread that takes part in it.
struct ConcurrentPortsSlow : OnVirtualTime, testing::Test {
  // The peer factory is set before ReloadPortMap reads the map, and log port prefixes are turned
  // on so every line can be checked for its port.
  void SetUp() override {
    SimLink::resetAll();
    SimLink::setPeerFactory(MakeSimRadio);
    std::string map;
    // For example "COM1=sim:model=3,unit=2,serial=0A1B2C\n".
    for (const Unit& u : kUnits) map += std::string(u.port) + "=sim:" + u.options + "\n";
    std::ofstream("comports.ini") << map;
    ReloadPortMap();
    SetLogPortPrefixes(true);
  }
  // Undoes SetUp in reverse order, so later tests see no prefixes and no peer factory.
  void TearDown() override {
    SetLogPortPrefixes(false);
    SimLink::setPeerFactory(nullptr);
    SimLink::resetAll();
  }
};

// An empty fixture: the lock test below builds its own ports and needs no shared setup.
struct ExchangeRule : testing::Test {};
}  // namespace

TEST_F(ConcurrentPortsSlow, TwoRadiosAreFoundReadAndAppliedAtOnceEachWithItsOwnValues) {
  // Only the log lines after this marker are checked at the end.
  WriteLogFile("Serving two radios", true);
  std::vector<Served> served(std::size(kUnits));
  // Each thread counts itself done, so the main thread can wait with a limit before joining.
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> work;
  for (std::size_t i = 0; i < std::size(kUnits); ++i)
    work.push_back(StartClockThread([&, i] {
      served[i] = serve(kUnits[i]);
      ++done;
    }));
  const bool finished = WaitUntil([&] { return done == std::size(kUnits); }, 60000);
  // All threads are joined before finished is asserted, so a failed wait still leaves no running
  // thread behind.
  for (std::thread& t : work) t.join();
  ASSERT_TRUE(finished);

  // The first and last write time of each port; two spans that overlap show the radios were served
  // at once.
  std::vector<std::pair<SimLink::Clock::time_point, SimLink::Clock::time_point>> spans;
  for (std::size_t i = 0; i < std::size(kUnits); ++i) {
    const Unit& u = kUnits[i];
    SCOPED_TRACE(u.port);
    const Served& s = served[i];
    ASSERT_EQ(s.end, ScanEnd::Found);
    EXPECT_EQ(s.found.port, u.port);
    EXPECT_EQ(s.found.rate, u.rate);
    EXPECT_TRUE(s.readout.usable());
    EXPECT_EQ(s.config.RadioModel, u.model);
    EXPECT_EQ(s.config.RadioFamily, u.family);
    EXPECT_EQ(s.config.SerialNumber, u.serial);
    EXPECT_EQ(s.config.baudRate.confirmed, static_cast<int>(u.rate));

    const auto link = SimLink::forPort(u.port);
    const std::string wire = link->writtenText();
    // Each radio was asked what its family has, and only the applied one got the write.
    EXPECT_EQ(wire.find("wa?\r") != std::string::npos, u.family == 2);
    EXPECT_EQ(wire.find("sp?\r") != std::string::npos, u.family == 1);
    EXPECT_EQ(wire.find("wn0A\r") != std::string::npos, u.apply);
    if (u.apply) {
      EXPECT_FALSE(s.applied.failed);
      EXPECT_EQ(SimStoredValue(u.port, "wn"), "0A");
    } else {
      EXPECT_NE(SimStoredValue(u.port, "wn"), "0A");
    }
    const auto all = link->written();
    for (const SimLink::Written& w : all) {
      // Only queries, the writes holding a '?', are checked: each must have gone out at the rate
      // this unit was found at.
      if (w.bytes.find('?') == std::string::npos) continue;
      EXPECT_EQ(w.settings.baudRate, u.rate) << "queried at the rate found: " << w.bytes;
    }
    ASSERT_FALSE(all.empty());
    spans.emplace_back(all.front().at, all.back().at);
  }
  // Each span starts before the other one ends, which is exactly the condition for two intervals
  // to overlap.
  EXPECT_LT(spans[0].first, spans[1].second) << "the two radios were served at the same time";
  EXPECT_LT(spans[1].first, spans[0].second) << "the two radios were served at the same time";

  // Every line is whole and names its port; the lines built from pieces are not mixed.
  const std::vector<std::string> lines = logLinesAfter("Serving two radios");
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines)
    EXPECT_TRUE(line.rfind("COM1: ", 0) == 0 || line.rfind("COM2: ", 0) == 0) << line;
  for (const Unit& u : kUnits) {
    const std::string port = u.port;
    // For COM2 this is "COM2: Radio found on COM2 at 19200 with no parity and 8 data bits".
    const std::string found = port + ": Radio found on " + port + " at " + std::to_string(u.rate) +
                              " with no parity and 8 data bits";
    const std::string type = port + ": Radio Type is:" + std::to_string(u.model);
    // Exactly one whole copy per port, so no line was split apart or written twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), found), 1) << found;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), type), 1) << type;
  }
}

TEST_F(ExchangeRule, APortHeldByOneThreadRefusesAnotherButOtherPortsAreFree) {
  CommPort first, second;
  std::promise<void> held, release;
  // std::launch::async runs the holder on its own thread. held signals that the scope has taken
  // first, and release keeps it held until the main thread is done checking.
  std::future<void> done = std::async(std::launch::async, [&] {
    const ExchangeScope line(first);
    held.set_value();
    release.get_future().wait();
  });
  // The checks below need first to be already taken.
  held.get_future().wait();
  {
    const ExchangeScope cuttingIn(first);
    EXPECT_FALSE(cuttingIn.held());
    EXPECT_TRUE(ExchangeBusy(first));
    const ExchangeScope other(second);
    EXPECT_TRUE(other.held());
  }
  // other has gone out of scope with the inner block, so second is free again.
  EXPECT_FALSE(ExchangeBusy(second));
  release.set_value();
  // After release the holder's scope ends, and first must read as free before a new scope takes
  // it.
  done.wait();
  EXPECT_FALSE(ExchangeBusy(first));
  const ExchangeScope again(first);
  EXPECT_TRUE(again.held());
}
