// SPDX-License-Identifier: Apache-2.0
// Throughput and latency of the receive path. Run with `make bench`.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <fstream>
#include <memory>

#include "CommPort.h"
#include "DesktopServices.h"
#include "MessageBox.h"
#include "ReceiveRing.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimulatedPort.h"

namespace {
// Measures the ring on its own: each iteration pushes one chunk, then reads it back one byte at a
// time, so Arg(1) times the per-call overhead and Arg(4096) the bulk copy plus the per-byte drain.
void BM_RingTransfer(benchmark::State& state) {
  auto ring = std::make_unique<ReceiveRing>();
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<uint8_t> chunk(size, 0x55);
  for (auto _ : state) {
    ring->push(chunk.data(), chunk.size());
    for (std::size_t i = 0; i < size; ++i) {
      // DoNotOptimize keeps the read of each byte from being optimised away.
      benchmark::DoNotOptimize(ring->front());
      ring->advanceRead();
    }
  }
  // Bytes counted are iterations times chunk size, e.g. 1000 iterations at 4096 give 4,096,000
  // bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RingTransfer)->Arg(1)->Arg(4096);

// Peer to ring with a consumer keeping up: sustained rate, and that nothing was dropped.
void BM_ReceivePathSimulated(benchmark::State& state) {
  auto link = OpenSimulatedPort();
  const std::string chunk(4096, 'r');
  // BenchPort is one static port shared by every benchmark, so the drop count is taken as a
  // difference from this baseline.
  const uint64_t droppedBefore = BenchPort().overrunBytes();
  int64_t received = 0;
  for (auto _ : state) {
    link->send(chunk);
    std::size_t got = 0;
    while (got < chunk.size()) {
      // Spins without sleeping until the receive thread has put a byte in the ring, so the
      // consumer keeps up at full speed.
      if (BenchPort().ring().empty()) continue;
      BenchPort().ring().advanceRead();
      ++got;
    }
    received += static_cast<int64_t>(got);
  }
  state.SetBytesProcessed(received);
  state.counters["dropped"] = static_cast<double>(BenchPort().overrunBytes() - droppedBefore);
  BenchPort().close();
}
BENCHMARK(BM_ReceivePathSimulated)->UseRealTime();

// How much later than its 150 ms idle time-out ReadCommData returns when nothing arrives.
void BM_ReadCommDataIdleReturn(benchmark::State& state) {
  OpenSimulatedPort();
  char buffer[64];
  double total = 0, worst = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    BenchPort().read(50, 150, true, buffer);
    // Subtracts the 150 ms time-out from the elapsed time, e.g. 153.2 ms elapsed gives 3.2 ms
    // late.
    const double extra = static_cast<double>(t.nsecsElapsed()) / 1e6 - 150.0;
    total += extra;
    worst = std::max(worst, extra);
  }
  state.counters["extra_ms_mean"] = total / static_cast<double>(state.iterations());
  state.counters["extra_ms_worst"] = worst;
  BenchPort().close();
}
BENCHMARK(BM_ReadCommDataIdleReturn)->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  // The start-up window's benchmark needs windows, without a display and without modal boxes.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The simulated ports are registered before any benchmark runs, since the benchmarks open them.
  RegisterSimulatedPorts();
  SetPortMessages(
      {[](const QString& text, const QString& caption) { ShowMessage(text, caption); },
       [](const QString& text, const QString& caption) { PostMessage(text, caption); }});
  MessageBoxScript::begin();
  SetSaveFileChooser([](const QString&) { return QString(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The static BenchPort outlives every benchmark, so it is closed once here after all of them
  // have run.
  BenchPort().close();
  return 0;
}
