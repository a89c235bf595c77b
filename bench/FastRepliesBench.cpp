// SPDX-License-Identifier: Apache-2.0
// Replies ended at the radio's prompt against replies ended by 150 ms of silence, and both
// against the wire's limit, at 9600 and 115200 bit/s. The simulated radio is paced: its bytes
// take their time on the line and it answers 1 ms after a command has arrived, as a radio on a
// real wire would.
//
// The wire's limit is the fixed waits of the sequence (the wake-up's pauses, the read-out's CTS
// check, the apply pass's pauses) plus every byte sent and received at the line rate. Neither
// mode can beat it; the 1 ms pauses around each command, the wake-up's 250 ms of reply silence
// and the host's scheduling are what lies between it and the fast mode.
//
// read_out: the scan profile's wake-up and the read-out of every parameter. apply: one change
// ("wn0A", "m>") and everything a 6310 can be given at once (25 exchanges) on a radio already
// in configuration mode; the rate stays the port's, so the whole pass runs at one rate.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <map>
#include <string>

#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "ApplyShapes.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "LinePacer.h"
#include "PortReadout.h"
#include "SimRadioPeer.h"
#include "SimulatedPort.h"

namespace {
// The scan profile's pauses: DTR off 250, DTR on 550, 400 before and after the escape text.
constexpr double kWakePausesMs = 250 + 550 + 400 + 400;
// The CTS check on a REMOTE: "wb1" and 100 ms, "kb1", RTS off and 100 ms, CR and 50 ms.
constexpr double kCtsCheckMs = 100 + 100 + 50;

// The mean time of the default mode by benchmark, for the fast mode's ratio to it.
std::map<std::string, double> defaultMeanMs;

std::shared_ptr<SimLink> openAt(uint32_t rate) {
  auto link = OpenSimulatedPort(MakeSimRadio("escape=unlimited,rate=" + std::to_string(rate)));
  BenchPort().settings().BaudRate = rate;
  BenchPort().setState(BenchPort().settings());
  return link;
}

// Every byte of the run on the line, both ways, at the port's rate.
double wireMs(const SimLink& link, uint64_t receivedBefore) {
  std::size_t sent = 0;
  for (const SimLink::Written& w : link.written()) sent += w.bytes.size();
  const uint64_t received = link.sentBytes() - receivedBefore;
  const auto character = CharacterTime(LineSettingsFrom(BenchPort().settings()));
  return static_cast<double>(sent + received) * static_cast<double>(character.count()) / 1e6;
}

struct Totals {
  double ms = 0, limitMs = 0, best = 1e12;
  void add(double run, double limit) {
    ms += run;
    limitMs += limit;
    best = std::min(best, run / limit);
  }
};

void report(benchmark::State& state, const Totals& t, const std::string& key, bool fast) {
  const double n = static_cast<double>(state.iterations());
  state.counters["limit_ms"] = t.limitMs / n;
  state.counters["ratio_to_limit"] = t.ms / t.limitMs;
  state.counters["best_ratio_to_limit"] = t.best;
  if (!fast) defaultMeanMs[key] = t.ms / n;
  if (fast && defaultMeanMs.contains(key))
    state.counters["ratio_to_default"] = t.ms / n / defaultMeanMs[key];
}

void BM_ReadOut(benchmark::State& state, uint32_t rate, bool fast) {
  const ExchangeSettings exchange{RadioVariant::Standard, fast};
  Totals totals;
  for (auto _ : state) {
    auto link = openAt(rate);
    link->clearWritten();
    const uint64_t before = link->sentBytes();
    QElapsedTimer t;
    t.start();
    if (WakeRadio(BenchPort(), WakeProfile::Scan, exchange).find("Error") == std::string::npos)
      return state.SkipWithError("the radio did not wake");
    RadioConfig config;
    Preferences prefs;
    prefs.FastReplies = fast ? 1 : 0;
    const ReadoutResult r = ReadRadioOnPort(BenchPort(), config, {}, prefs);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (!r.usable() || r.unread != 0) return state.SkipWithError("the read-out was incomplete");
    state.SetIterationTime(ms / 1000);
    totals.add(ms, kWakePausesMs + kCtsCheckMs + wireMs(*link, before));
  }
  BenchPort().close();
  report(state, totals, "read_out/" + std::to_string(rate), fast);
}

// The confirmed state of ApplyShapes.h at the port's rate, in configuration mode.
bool connectConfirmed(uint32_t rate, const ExchangeSettings& exchange) {
  BenchPort().close();
  openAt(rate);
  if (WakeRadio(BenchPort(), WakeProfile::Dialog, exchange).find("Error") == std::string::npos)
    return false;
  for (const auto& [command, reply] : kConfirmedWrites)
    if (SendCommand(BenchPort(), command, exchange) != reply) return false;
  return true;
}

void BM_Apply(benchmark::State& state, RadioConfig (*shape)(), uint32_t rate, bool fast) {
  const ExchangeSettings exchange{RadioVariant::Standard, fast};
  Totals totals;
  for (auto _ : state) {
    if (!connectConfirmed(rate, exchange)) return state.SkipWithError("the radio did not wake");
    const std::shared_ptr<SimLink> link = SimLink::forPort("COM1");
    RadioConfig config = shape();
    config.baudRate.confirmed = static_cast<int>(rate);
    config.baudRate.edited = static_cast<int>(rate);
    double pausedMs = 0;
    ApplyLink apply = PortApplyLink(BenchPort(), exchange);
    apply.pause = [&pausedMs, pause = apply.pause](int ms) {
      pausedMs += ms;
      pause(ms);
    };
    link->clearWritten();
    const uint64_t before = link->sentBytes();
    QElapsedTimer t;
    t.start();
    const ApplyResult result = RunApplyPass(config, apply);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (result.failed) return state.SkipWithError("the pass failed");
    state.SetIterationTime(ms / 1000);
    totals.add(ms, pausedMs + wireMs(*link, before));
  }
  BenchPort().close();
  const std::string name = shape == OneChanged ? "one" : "everything";
  report(state, totals, "apply_" + name + "/" + std::to_string(rate), fast);
}

// Each default run before its fast run: the fast one's ratio is taken against it.
BENCHMARK_CAPTURE(BM_ReadOut, 9600_default, 9600, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadOut, 9600_fast, 9600, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadOut, 115200_default, 115200, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadOut, 115200_fast, 115200, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, one_9600_default, OneChanged, 9600, false)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, one_9600_fast, OneChanged, 9600, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, one_115200_default, OneChanged, 115200, false)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, one_115200_fast, OneChanged, 115200, true)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, everything_9600_default, EverythingChanged, 9600, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, everything_9600_fast, EverythingChanged, 9600, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, everything_115200_default, EverythingChanged, 115200, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, everything_115200_fast, EverythingChanged, 115200, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
}  // namespace
