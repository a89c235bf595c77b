// SPDX-License-Identifier: Apache-2.0
// The terminal page fed by the simulated port at a line's pace: bytes lost (the ring's overrun
// count and the memo's last line against what was fed), the user-interface thread's longest
// stall and 99th-percentile tick, and process CPU per MB shown. Args: bit/s, mode (0 text,
// 1 Binary, 2 Hex).
//
// A second benchmark floods the page, opened from the main window, with one byte value (NUL or
// 0xFF) from a radio that never stops: the memo's line count, the resident memory after the
// whole flood against the first second, the user-interface thread's longest stall, how long the
// File menu takes to open, and how long Exit takes to end the program (the window closed and
// destroyed, its threads joined) while the bytes keep coming.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "CommPort.h"
#include "Main.h"
#include "Preferences.h"
#include "RuvUruPage.h"
#include "SimulatedPort.h"
#include "ui_Main.h"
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
    Session session;
    auto link = OpenSimulatedPort(nullptr, session.port());
    RuvUruPage page(session);
    page.uiForTests()->BinaryCheckBox->setChecked(mode == 1);
    page.uiForTests()->HexCheckBox->setChecked(mode == 2);
    page.show();
    page.Open();
    const uint64_t overrunBefore = session.port().overrunBytes();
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
    while (!done || !session.port().ring().empty() || clock.elapsed() < kFeedMs + 300) {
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
    lost = static_cast<double>(session.port().overrunBytes() - overrunBefore);
    // The last byte fed is the last shown.
    const QString tail = page.memo()->document()->lastBlock().text();
    const uint8_t lastByte = static_cast<uint8_t>(fed.back());
    const bool tailOk = mode == 2 ? tail.endsWith(QString::asprintf("%02X  ", lastByte))
                                  : tail.endsWith(ScreenChar(lastByte)) || lastByte == '\r';
    if (!tailOk) state.SkipWithError("the memo does not end with the last byte fed");
    session.port().close();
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

// Resident memory of the process, in kB.
double residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

// Runs the event loop until done() holds; the milliseconds it took, or -1 after limitMs.
double msUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limitMs) return -1;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop for ms milliseconds; the longest time between two turns of it.
double longestTick(int ms) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  while (clock.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  }
  return static_cast<double>(longest) / 1e6;
}

// A radio that sends one byte value at 3 Mbit/s until told to stop.
struct Flood {
  Flood(std::shared_ptr<SimLink> link, char byte) : link_(std::move(link)), byte_(byte) {
    thread_ = std::thread([this] { run(); });
  }
  ~Flood() {
    stop_ = true;
    thread_.join();
  }
  void run() {
    const std::string chunk(300, byte_);  // 1 ms at 3 Mbit/s
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      link_->send(chunk);
      next += std::chrono::milliseconds(1);
      std::this_thread::sleep_until(next);
    }
  }
  std::shared_ptr<SimLink> link_;
  char byte_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void BM_TerminalFlood(benchmark::State& state) {
  const char byte = static_cast<char>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  constexpr int kFloodMs = 5000;
  double lines = 0, firstKb = 0, lastKb = 0, menuMs = 0, exitMs = 0, maxStall = 0;
  for (auto _ : state) {
    auto form = std::make_unique<TForm1>();
    auto link = OpenSimulatedPort(nullptr, form->session().port());
    form->Config.SessionActive = true;  // a radio was read: no start-up window
    form->RuvUru->uiForTests()->HexCheckBox->setChecked(mode == 2);
    form->show();
    form->DisplayRuvuru();
    Ui::TForm1* u = form->uiForTests();
    u->PageControl1->setCurrentWidget(u->RuvUruTab);
    if (!form->RuvUru->displayRunning()) state.SkipWithError("the terminal did not start");
    Flood flood(link, byte);
    maxStall = longestTick(1000);
    firstKb = residentKb();
    maxStall = std::max(longestTick(kFloodMs - 1000), maxStall);
    lastKb = residentKb();
    lines = form->RuvUru->memo()->document()->blockCount();

    // The menu is asked for through the event queue, behind whatever the flood put there.
    QMenu* file = u->File1;
    QTimer::singleShot(0, file, [file, &form] { file->popup(form->mapToGlobal(QPoint(10, 30))); });
    menuMs = msUntil([file] { return file->isVisible(); }, 5000);
    if (menuMs < 0) state.SkipWithError("the File menu did not open");
    file->hide();

    QElapsedTimer clock;
    clock.start();
    u->Exit1->trigger();
    if (msUntil([&form] { return !form->isVisible(); }, 5000) < 0)
      state.SkipWithError("Exit did not close the window");
    form.reset();
    exitMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
  Prefs = Preferences{};
  state.counters["memo_lines"] = lines;
  state.counters["rss_growth_kB"] = lastKb - firstKb;
  state.counters["max_stall_ms"] = maxStall;
  state.counters["menu_open_ms"] = menuMs;
  state.counters["exit_ms"] = exitMs;
}
BENCHMARK(BM_TerminalFlood)
    ->ArgsProduct({{0x00, 0xFF}, {0, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace
