// SPDX-License-Identifier: Apache-2.0
// One apply pass against the simulated radio, over the fixed pauses and reply silences the pass
// is made of. The radio is a fresh 6310 REMOTE for every pass, woken into configuration mode
// outside the timed region, so every pass starts from the same confirmed state.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "ApplyShapes.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "Preferences.h"
#include "SimRadioPeer.h"
#include "SimulatedPort.h"

namespace {

// One exchange: 1 ms after the command text, 1 ms after the CR, 150 ms of reply silence.
constexpr double kExchangeMs = 1 + 1 + 150;
// Emptying the receive buffer, 1 ms, a CR, 100 ms.
constexpr double kOpeningMs = 1 + 100;
// The pause after the serial-protocol step.
constexpr double kProtocolPauseMs = 150;
// The rate change before its "sd?" check: CR, 100, "sd", 100, CR, 100, new rate, 100, CR, 200.
constexpr double kRateChangeMs = 100 + 100 + 100 + 100 + 200;

// The pass on the open port, bound as the main window binds it, counting the exchanges.
ApplyLink PortLink(int& exchanges) {
  ApplyLink link = PortApplyLink(BenchPort(), PreferredExchange());
  link.send = [&exchanges, send = link.send](const std::string& command) {
    ++exchanges;
    return send(command);
  };
  return link;
}

// A fresh radio on a freshly opened port, in configuration mode and holding the confirmed
// state. False when it did not answer as expected.
bool ConnectConfirmedRadio() {
  BenchPort().close();
  // It answers at once: the floor counts the protocol's pauses, not the line's bytes.
  OpenSimulatedPort(MakeSimRadio("paced=0"));
  if (WakeRadio(BenchPort(), WakeProfile::Dialog, PreferredExchange()).find("Error") ==
      std::string::npos)
    return false;
  for (const auto& [command, reply] : kConfirmedWrites)
    if (SendCommand(BenchPort(), command, PreferredExchange()) != reply) return false;
  return true;
}

struct PassShape {
  RadioConfig (*settings)();
  int exchanges;  // the writes, their checks and the closing "m>"
  double pausesMs;
};

void BM_ApplyPass(benchmark::State& state, PassShape shape) {
  const double floorMs = kOpeningMs + shape.exchanges * kExchangeMs + shape.pausesMs;
  double totalMs = 0, bestMs = 1e9;
  for (auto _ : state) {
    if (!ConnectConfirmedRadio()) return state.SkipWithError("the radio did not wake");
    RadioConfig s = shape.settings();
    int exchanges = 0;
    const ApplyLink link = PortLink(exchanges);
    QElapsedTimer t;
    t.start();
    const ApplyResult result = RunApplyPass(s, link);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (result.failed) return state.SkipWithError("the pass failed");
    // The floor counts these exchanges; a pass that sent others would not be measured by it.
    if (exchanges != shape.exchanges) return state.SkipWithError("unexpected exchange count");
    state.SetIterationTime(ms / 1000);
    totalMs += ms;
    bestMs = std::min(bestMs, ms);
  }
  BenchPort().close();
  const double meanMs = totalMs / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = meanMs / floorMs;
  // The fastest pass shows the program's own overhead without the host's scheduling delays,
  // which on a shared machine can hold a sleeping thread back by tens of milliseconds.
  state.counters["best_ratio"] = bestMs / floorMs;
}

// "wn0A", then "m>".
BENCHMARK_CAPTURE(BM_ApplyPass, one_changed, PassShape{OneChanged, 2, 0})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// "wb1" "wn05" "wl2A" "wg00", "qp0" and the protocol pause, "wd30" "wu1", the rate change and
// "sd?", "qs02" "sp0A" "pt03" "pl40" "pk08" "pw0C" "pr06" "phC8" "pe02" "wp00" "dx00" "pn0A"
// "px00" "zb00" "ww01" "zc02", then "m>".
BENCHMARK_CAPTURE(BM_ApplyPass, everything_changed,
                  PassShape{EverythingChanged, 25, kProtocolPauseMs + kRateChangeMs})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
