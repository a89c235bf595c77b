// SPDX-License-Identifier: Apache-2.0
// One configuration-mode exchange against the simulated radio, over its fixed floor of
// 1 + 1 ms pauses and the 150 ms reply silence.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Preferences.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "SimulatedPort.h"

namespace {
void BM_SendCommandOverFloor(benchmark::State& state) {
  OpenSimulatedPort(MakeSimRadio("paced=0"));  // at once: the floor has no line time
  WakeRadio(BenchPort(), WakeProfile::Scan, PreferredExchange());
  constexpr double kFloorMs = 1 + 1 + 150;
  double total = 0, worst = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(SendCommand(BenchPort(), "wb?", PreferredExchange()));
    const double over = static_cast<double>(t.nsecsElapsed()) / 1e6 - kFloorMs;
    total += over;
    worst = std::max(worst, over);
  }
  state.counters["over_floor_ms_mean"] = total / static_cast<double>(state.iterations());
  state.counters["over_floor_ms_worst"] = worst;
  BenchPort().close();
}
BENCHMARK(BM_SendCommandOverFloor)->Iterations(30)->Unit(benchmark::kMillisecond);
}  // namespace
