// The terminal page fed by the simulated port at a line's pace: bytes lost (the ring's overrun
// count and the memo's last line against what was fed), the user-interface thread's longest
// stall and 99th-percentile tick, and process CPU per MB shown. Args: bit/s, mode (0 text,
// 1 Binary, 2 Hex).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#include "CommPort.h"
#include "RuvUruPage.h"
#include "SimulatedPort.h"
#include "ui_RuvUru.h"

namespace {
constexpr int kFeedMs = 2000;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Bytes as the mode shows them on their own line ends: text lines of printable characters.
std::string Pattern(int mode, std::size_t n) {
  std::string s(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = mode == 0 ? static_cast<char>(i % 61 == 60 ? '\r' : 'A' + i % 26)
                     : static_cast<char>((i * 7) & 0xFF);
  return s;
}

void BM_TerminalFeed(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  const int bytesPerMs = rate / 10 / 1000;
  const std::string fed = Pattern(mode, static_cast<std::size_t>(bytesPerMs) * kFeedMs);
  double maxStall = 0, p99 = 0, cpuPerMb = 0, lost = 0;
  for (auto _ : state) {
    auto link = OpenSimulatedPort();
    RuvUruPage page;
    page.uiForTests()->BinaryCheckBox->setChecked(mode == 1);
    page.uiForTests()->HexCheckBox->setChecked(mode == 2);
    page.show();
    page.Open();
    const uint64_t overrunBefore = ReceiveOverrunBytes();
    std::atomic<bool> done{false};
    const double cpuBefore = cpuSeconds();
    std::thread feeder([&] {
      const auto start = std::chrono::steady_clock::now();
      for (int ms = 0; ms < kFeedMs; ++ms) {
        link->send(fed.substr(static_cast<std::size_t>(ms) * bytesPerMs, bytesPerMs));
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms + 1));
      }
      done = true;
    });
    std::vector<double> ticks;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    while (!done || !ReceiveBuffer.empty() || clock.elapsed() < kFeedMs + 300) {
      QApplication::processEvents();
      const qint64 now = clock.nsecsElapsed();
      ticks.push_back(static_cast<double>(now - last) / 1e6);
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    feeder.join();
    page.StopDisplay();
    const double cpu = cpuSeconds() - cpuBefore;
    std::sort(ticks.begin(), ticks.end());
    maxStall = ticks.back();
    p99 = ticks[ticks.size() * 99 / 100];
    cpuPerMb = cpu * 1000 / (static_cast<double>(fed.size()) / 1e6);
    lost = static_cast<double>(ReceiveOverrunBytes() - overrunBefore);
    // The last byte fed is the last shown.
    const QString tail = page.memo()->document()->lastBlock().text();
    const uint8_t lastByte = static_cast<uint8_t>(fed.back());
    const bool tailOk = mode == 2 ? tail.endsWith(QString::asprintf("%02X  ", lastByte))
                                  : tail.endsWith(ScreenChar(lastByte)) || lastByte == '\r';
    if (!tailOk) state.SkipWithError("the memo does not end with the last byte fed");
    CloseCommPort();
  }
  state.counters["lost_bytes"] = lost;
  state.counters["max_stall_ms"] = maxStall;
  state.counters["p99_tick_ms"] = p99;
  state.counters["cpu_ms_per_MB"] = cpuPerMb;
}
BENCHMARK(BM_TerminalFeed)
    ->ArgsProduct({{115200, 921600, 3000000}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace
