// SPDX-License-Identifier: Apache-2.0
// The start-up window from its start to "Finished" / "Continue" against the simulated radio,
// over the fixed pauses and reply silences that the steps it runs are made of. Each pass runs
// in a fresh directory (comports.ini, qlwizard.dat and logfile.dat live there) with a fresh
// main window, start-up window and radio.
//
// Besides the whole, each phase is measured against its own floor, cut at the wire traffic the
// radio saw: the first escape text, the first query "zn?" and the CTS check's first write.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "Bootup.h"
#include "CommPort.h"
#include "CommSettings.h"
#include "CommandProtocol.h"
#include "LogFile.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "SavedSetup.h"
#include "ScratchDirectory.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "ui_Bootup.h"

namespace {
using Clock = SimLink::Clock;

// The modem-line check of one port: its settle time before the status is read.
constexpr double kPortCheckMs = 250;
// From a wake-up attempt's start to its first escape text: DTR off 250 ms, DTR on 550 ms.
constexpr double kWakeLeadMs = 250 + 550;
// From the first escape text to the end of the attempt: 400 ms, escape, 400 ms, CR, then
// 250 ms of reply silence.
constexpr double kWakeTailMs = 400 + 400 + 250;
constexpr double kWakeAttemptMs = kWakeLeadMs + kWakeTailMs;  // 1850 ms
// One query: 1 ms after the text, 1 ms after the CR, 150 ms of reply silence.
constexpr double kQueryMs = 1 + 1 + 150;
// The CTS check on a REMOTE: "wb1" and 100 ms, "kb1", RTS off and 100 ms, CR and 50 ms.
constexpr double kCtsCheckMs = 100 + 100 + 50;

// The default simulated radio, a 6310 REMOTE of family 1, answers every one of these once:
// zn? zi? sp? wb? ww? wd? wu? wl? wn? wp? wg? dx? pe? ph? pn? pl? pk? pr? pt? pw? px? zb? zc?
// zh? zm? zl? qp? qs?
constexpr int kReadoutQueries = 28;

struct Scenario {
  // The radios answer at once: the floors count the protocol's pauses, not the line's bytes.
  const char* comports;
  // The saved rate in qlwizard.dat; 0 for no saved setup at all.
  uint32_t savedRate;
  // Wake-up attempts until the radio answers (two per rate step, parity none first).
  int wakeAttempts;
};

struct Phases {
  double total, prescan, scan, readout, cts;
};

struct Floors {
  double prescan = kPortCheckMs + kWakeLeadMs;
  double scan;
  double readout = kReadoutQueries * kQueryMs;
  double cts = kCtsCheckMs;
  double total() const { return prescan + scan + readout + cts; }
};

Floors FloorsFor(const Scenario& s) {
  Floors f;
  f.scan = (s.wakeAttempts - 1) * kWakeAttemptMs + kWakeTailMs;
  return f;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A qlwizard.dat as the program writes it, for COM1 at the given rate, 8-N-1.
void WriteSavedSetup(uint32_t rate) {
  CommSettingsRecord dcb;
  DefaultCommSettings(dcb);
  dcb.BaudRate = rate;
  const CommSettingsBytes b = SerialiseCommSettings(dcb);
  SavedSetup s;
  s.lineSettings.assign(b.begin(), b.end());
  s.flags = {0x02, 0x01, 0x03, 0x00};  // "Check Comm Ports on Bootup" marked
  s.port = '0';
  std::ofstream(kSetupFileName, std::ios::binary) << EncodeSavedSetup(s);
}

// When the first write of exactly these bytes reached the radio, at or after `from`.
std::optional<Clock::time_point> FirstWrite(const std::vector<SimLink::Written>& w,
                                            const std::string& bytes, Clock::time_point from) {
  for (const auto& each : w)
    if (each.at >= from && each.bytes == bytes) return each.at;
  return std::nullopt;
}

int CountWrites(const std::vector<SimLink::Written>& w, Clock::time_point from,
                Clock::time_point to, bool (*match)(const std::string&)) {
  return static_cast<int>(std::count_if(w.begin(), w.end(), [&](const SimLink::Written& each) {
    return each.at >= from && each.at < to && match(each.bytes);
  }));
}

bool IsEscape(const std::string& bytes) { return bytes == kEscapeText; }
bool IsQuery(const std::string& bytes) { return bytes.size() == 3 && bytes[2] == '?'; }

// One start-up from SetupBar to "Continue"; the phases, or an error text.
std::optional<Phases> RunOnce(const Scenario& s, std::string& error) {
  ScratchDirectory scratch("qlwbench");
  std::ofstream("comports.ini") << s.comports;
  ResetLogHeaderPending();
  MessageBoxScript::clear();
  Prefs = Preferences{};
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  ReloadPortMap();
  if (s.savedRate != 0) WriteSavedSetup(s.savedRate);

  auto main = std::make_unique<TForm1>();
  auto form = std::make_unique<TForm2>(main->bootupHost());
  // Showing the window queues SetupBar, which the first event processing runs to its end.
  form->show();
  const Clock::time_point start = Clock::now();
  while (form->uiForTests()->CancelButton->text() == "Cancel" && Ms(Clock::now() - start) < 120000)
    QCoreApplication::processEvents();
  const Clock::time_point end = Clock::now();

  const bool finished = form->uiForTests()->CancelButton->text() == "Continue" &&
                        form->uiForTests()->Label1->text() == "Finished";
  const auto w = SimLink::forPort("COM1")->written();
  form.reset();
  main.reset();
  if (!finished) return error = "the window did not reach Finished / Continue", std::nullopt;

  const auto escape = FirstWrite(w, kEscapeText, start);
  const auto readout = FirstWrite(w, "zn?", start);
  const auto cts = readout ? FirstWrite(w, "wb1", *readout) : std::nullopt;
  if (!escape || !readout || !cts) return error = "a phase's first write is missing", std::nullopt;
  // The floors count exactly these steps; other traffic would not be measured by them.
  if (CountWrites(w, start, *readout, IsEscape) != 2 * s.wakeAttempts)
    return error = "unexpected number of wake-up attempts", std::nullopt;
  if (CountWrites(w, *readout, *cts, IsQuery) != kReadoutQueries)
    return error = "unexpected number of read-out queries", std::nullopt;
  return Phases{Ms(end - start), Ms(*escape - start), Ms(*readout - *escape), Ms(*cts - *readout),
                Ms(end - *cts)};
}

void BM_Bootup(benchmark::State& state, Scenario scenario) {
  const Floors floor = FloorsFor(scenario);
  Phases sum{};
  double best = 1e12;
  for (auto _ : state) {
    std::string error;
    const std::optional<Phases> p = RunOnce(scenario, error);
    if (!p) return state.SkipWithError(error.c_str());
    state.SetIterationTime(p->total / 1000);
    sum.total += p->total;
    sum.prescan += p->prescan;
    sum.scan += p->scan;
    sum.readout += p->readout;
    sum.cts += p->cts;
    best = std::min(best, p->total);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor.total();
  state.counters["ratio"] = sum.total / n / floor.total();
  // The fastest pass shows the program's own overhead without the host's scheduling delays,
  // which on a shared machine can hold a sleeping thread back by tens of milliseconds.
  state.counters["best_ratio"] = best / floor.total();
  // Mean time over each phase's floor.
  state.counters["prescan_over_ms"] = sum.prescan / n - floor.prescan;
  state.counters["scan_over_ms"] = sum.scan / n - floor.scan;
  state.counters["readout_over_ms"] = sum.readout / n - floor.readout;
  state.counters["cts_over_ms"] = sum.cts / n - floor.cts;
}

// The saved port and rate: the radio answers the first attempt of the first rate step.
BENCHMARK_CAPTURE(BM_Bootup, saved_port_and_rate,
                  Scenario{"COM1=sim:rate=19200,paced=0\n", 19200, 1})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// No saved setup, the radio at 115200: the rate steps 9600, 1200 ... 57600 fail with both
// parities, the eleventh (115200) answers at parity none.
BENCHMARK_CAPTURE(BM_Bootup, eleventh_rate_step, Scenario{"COM1=sim:rate=115200,paced=0\n", 0, 21})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
