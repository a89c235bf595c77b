// One apply pass against the simulated radio, over the fixed pauses and reply silences the pass
// is made of. The radio is a fresh 6310 REMOTE for every pass, woken into configuration mode
// outside the timed region, so every pass starts from the same confirmed state.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

#include "ApplyOnPort.h"
#include "ApplyPass.h"
#include "CommPort.h"
#include "CommandProtocol.h"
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
  ApplyLink link = PortApplyLink();
  link.send = [&exchanges, send = link.send](const std::string& command) {
    ++exchanges;
    return send(command);
  };
  return link;
}

// What the radio holds before each pass: a 6310 REMOTE at its factory values, except that it
// runs Modbus and roams with a range set, so that the change to BASE writes roaming and range,
// and the change of protocol and router mode writes both steps.
const char* const kConfirmedWrites[][2] = {
    {"wg01", "01"}, {"dx32", "32"}, {"qp1", "01"}, {"px01", "01"}};

RadioConfig ConfirmedSettings() {
  RadioConfig s;
  s.RadioModel = 6310;
  s.RadioFamily = 1;
  s.identityRead = true;
  s.configMode = true;
  for (Setting* v : {&s.networkNumber, &s.repeaterNetwork, &s.networkKey, &s.serialPortSettings,
                     &s.accessMode, &s.transmitDelay, &s.frequency, &s.escapeSeq, &s.baseDCD})
    v->take(0);
  s.unitType.take(kRemote);
  s.routerMode.take(0);      // Point-MultiPoint
  s.serialProtocol.take(1);  // Modbus
  s.baudRate.take(9600);
  s.protocolMode.take(0);
  const auto same = [](int v) {
    Setting read;
    read.take(v);
    return read;
  };
  s.roamingMode = same(1);
  s.range = same(3);
  s.redundantTransmit = same(1);
  s.maximumPacket = same(32);
  s.minimumPacket = same(1);
  s.baseSlot = same(8);
  s.packetRetry = same(4);
  s.hopDuration = same(144);
  s.power = same(1);
  s.numberofRemotes = same(62);
  s.banner = same(1);
  return s;
}

// Everything a family-1 6310 can be given in one pass: BASE (roaming and range then follow to
// 0), transparent protocol with point-to-point routing (ARQ then follows to enabled), 19200 bit/s
// and a new value for every other parameter.
RadioConfig EverythingChanged() {
  RadioConfig s = ConfirmedSettings();
  s.unitType.edited = kBase;
  s.networkNumber.edited = 5;
  s.networkKey.edited = 0x2A;
  s.serialProtocol.edited = 0;  // Transparent
  s.routerMode.edited = 1;      // Point-Point
  s.baudRate.edited = 19200;
  s.serialPortSettings.edited = 2;
  s.protocolMode.edited = 5;  // "Mode 0A"
  s.transmitDelay.edited = 3;
  s.maximumPacket.edited = 64;
  s.minimumPacket.edited = 8;
  s.baseSlot.edited = 12;
  s.packetRetry.edited = 6;
  s.hopDuration.edited = 200;
  s.frequency.edited = 1;
  s.power.edited = 0;
  s.numberofRemotes.edited = 10;
  s.banner.edited = 0;
  s.baseDCD.edited = 1;
  s.escapeSeq.edited = 1;
  return s;
}

RadioConfig OneChanged() {
  RadioConfig s = ConfirmedSettings();
  s.networkNumber.edited = 10;
  return s;
}

// A fresh radio on a freshly opened port, in configuration mode and holding the confirmed
// state. False when it did not answer as expected.
bool ConnectConfirmedRadio() {
  CloseCommPort();
  OpenSimulatedPort(MakeSimRadio(""));
  if (WakeRadio(WakeProfile::Dialog).find("Error") == std::string::npos) return false;
  for (const auto& [command, reply] : kConfirmedWrites)
    if (SendCommand(command) != reply) return false;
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
  CloseCommPort();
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
