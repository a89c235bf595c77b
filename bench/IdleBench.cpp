// SPDX-License-Identifier: Apache-2.0
// What an open port with its receive thread costs while nothing happens on the line: process
// CPU time and the wake-ups of every thread but the measuring one, over 30 s, on the real
// backend (radiosim's pseudo-terminal) and on the simulated one. The target is no CPU and no
// periodic wake-up: the port's threads wait in the kernel until the line has something.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "CommPort.h"
#include "SimulatedPort.h"
#include "sim/RadiosimProcess.h"

namespace {
constexpr auto kIdleTime = std::chrono::seconds(30);

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long contextSwitches(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

// Sleeps through the idle time in one call, so the measuring thread itself wakes once.
void measureIdle(benchmark::State& state) {
  double cpu = 0;
  long wakeups = 0;
  for (auto _ : state) {
    const double cpuBefore = processCpuSeconds();
    const long othersBefore = contextSwitches(RUSAGE_SELF) - contextSwitches(RUSAGE_THREAD);
    std::this_thread::sleep_for(kIdleTime);
    cpu += processCpuSeconds() - cpuBefore;
    wakeups += contextSwitches(RUSAGE_SELF) - contextSwitches(RUSAGE_THREAD) - othersBefore;
  }
  const double seconds =
      std::chrono::duration<double>(kIdleTime).count() * static_cast<double>(state.iterations());
  state.counters["cpu_percent"] = 100.0 * cpu / seconds;
  state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / seconds;
  state.counters["wakeups"] = static_cast<double>(wakeups);
}

void BM_IdleOpenPortSimulated(benchmark::State& state) {
  OpenSimulatedPort();
  if (!BenchPort().threadRunning()) state.SkipWithError("the simulated port did not open");
  measureIdle(state);
  BenchPort().close();
}
BENCHMARK(BM_IdleOpenPortSimulated)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_IdleOpenPortRealPseudoTerminal(benchmark::State& state) {
  RadiosimProcess radiosim;
  std::ofstream("comports.ini") << "COM1=" << radiosim.path() << "\n";
  ReloadPortMap();
  if (!BenchPort().open("COM1")) {
    state.SkipWithError("radiosim's port did not open");
    return;
  }
  DefaultCommSettings(BenchPort().settings());
  BenchPort().setState(BenchPort().settings());
  BenchPort().resetReceiveBuffer();
  BenchPort().startThread();
  if (!BenchPort().threadRunning()) state.SkipWithError("no receive thread on radiosim's port");
  measureIdle(state);
  BenchPort().close();
}
BENCHMARK(BM_IdleOpenPortRealPseudoTerminal)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
}  // namespace
