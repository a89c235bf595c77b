// SPDX-License-Identifier: Apache-2.0
// The start-up scan of nine ports with every port at once, against the scan of one port alone
// and against the port-after-port scan, over the simulated wire at real time (the wake-up's
// pauses are the cost). Two cases: no radio anywhere, and one radio on the ninth port that
// answers at the eleventh rate step. One word length each. Each pass runs in a fresh directory
// (comports.ini and logfile.dat live there).
//
// The cancel benchmark measures, for nine ports mid-scan, the time from the Cancel until every
// port is closed and every thread has ended.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>

#include "CommPort.h"
#include "Discovery.h"
#include "LogFile.h"
#include "PortsAtOnce.h"
#include "Preferences.h"
#include "ScratchDirectory.h"
#include "SimLink.h"
#include "SimRadioPeer.h"

namespace {
using Clock = std::chrono::steady_clock;

const char* const kNinePorts = "123456789";

// A peer that never answers.
struct Silent : SimPeer {
  void receive(SimLink&, const std::string&, const LineSettings&) override {}
};

// COM1..COM9; the ninth holds a radio at 115200 bit/s when asked (answering at once, as the
// floors count the protocol's pauses only), the others stay silent.
void UsePorts(bool radioOnNinth) {
  std::ofstream ini("comports.ini");
  for (int n = 1; n <= 9; ++n)
    ini << "COM" << n << "=" << (n == 9 && radioOnNinth ? "sim:rate=115200,paced=0" : "sim")
        << "\n";
  ini.close();
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  ReloadPortMap();
  // Cable and power are there (DSR and CTS up, so writes go out), but nothing answers.
  for (int n = 1; n <= (radioOnNinth ? 8 : 9); ++n) {
    auto link = SimLink::forPort("COM" + std::to_string(n));
    link->setPeer(std::make_shared<Silent>());
    link->setLines({true, true, false});
  }
}

// The rate steps after the first, as the window's rate list gives them.
DiscoveryInputs Inputs() {
  DiscoveryInputs in;
  in.setupLoaded = true;
  in.rates = {"1200",  "2400",  "4800",  "9600",  "14400",
              "19200", "28800", "38400", "57600", "115200"};
  return in;
}

enum class Way { OnePort, AtOnce, PortAfterPort };

// One scan; its wall time in seconds, or a negative value when it gave the wrong answer.
double ScanOnce(Way way, bool radioOnNinth) {
  ScratchDirectory scratch("qlwbench");
  Prefs = Preferences{};
  UsePorts(radioOnNinth);
  ResetLogHeaderPending();
  CommPort port;
  FoundRadio found;
  const DiscoveryInputs in = Inputs();
  const DiscoveryLink link;
  const Clock::time_point start = Clock::now();
  ScanEnd end = ScanEnd::NotFound;
  switch (way) {
    // The one port is the one that holds the radio, when there is one.
    case Way::OnePort: end = ScanPortRates(port, "COM9", 8, in, link, found); break;
    case Way::AtOnce: end = ScanPortsAtOnce(port, kNinePorts, 8, in, link, found); break;
    case Way::PortAfterPort: end = ScanBaudRates(port, kNinePorts, 8, in, link, found); break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const bool right = radioOnNinth
                         ? end == ScanEnd::Found && found.port == "COM9" && found.rate == 115200
                         : end == ScanEnd::NotFound;
  port.close();
  return right ? seconds : -1;
}

void BM_Scan(benchmark::State& state, Way way, bool radioOnNinth) {
  for (auto _ : state) {
    const double seconds = ScanOnce(way, radioOnNinth);
    if (seconds < 0) return state.SkipWithError("the scan gave the wrong answer");
    state.SetIterationTime(seconds);
  }
}

BENCHMARK_CAPTURE(BM_Scan, no_radio_one_port, Way::OnePort, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Scan, no_radio_nine_at_once, Way::AtOnce, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Scan, no_radio_nine_port_after_port, Way::PortAfterPort, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Scan, radio_on_9_step_11_one_port, Way::OnePort, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Scan, radio_on_9_step_11_nine_at_once, Way::AtOnce, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Scan, radio_on_9_step_11_nine_port_after_port, Way::PortAfterPort, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Cancel after about a second of scanning nine silent ports (each inside a wake-up's pauses or
// its reply read); the time from the Cancel to the scan's return, every port closed.
void BM_CancelNinePorts(benchmark::State& state) {
  double worst = 0;
  for (auto _ : state) {
    ScratchDirectory scratch("qlwbench");
    Prefs = Preferences{};
    UsePorts(false);
    CommPort port;
    FoundRadio found;
    const Clock::time_point start = Clock::now();
    Clock::time_point cancelAt{};
    DiscoveryLink link;
    const auto delay = std::chrono::milliseconds(900 + 150 * state.iterations());
    link.cancelled = [&] {
      if (cancelAt == Clock::time_point{} && Clock::now() - start >= delay) cancelAt = Clock::now();
      return cancelAt != Clock::time_point{};
    };
    const ScanEnd end = ScanPortsAtOnce(port, kNinePorts, 8, Inputs(), link, found);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - cancelAt).count();
    for (int n = 1; n <= 9; ++n)
      if (SimLink::forPort("COM" + std::to_string(n))->isOpen())
        return state.SkipWithError("a port stayed open");
    if (end != ScanEnd::Cancelled) return state.SkipWithError("the scan was not cancelled");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_CancelNinePorts)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
