// SPDX-License-Identifier: Apache-2.0
// Station mode's costs. From a radio appearing (plugged in on an idle slot) to its PASS, against
// one apply-and-verify run of the same work as `qlwizard-cli apply` does it, and with replies
// ending at the prompt against `apply --fast --no-verify` then `verify --fast`, with the time
// the slot takes to see the radio; from a radio pulled at each stage of its unit to its FAIL, by
// what the slot's port tells of its lines; and what an idle
// station with 16 slots costs while nothing is plugged in: process CPU time and the wake-ups
// of all its threads over 30 s, on ports that show their modem lines (simulated) and on ports
// that do not (pseudo-terminals with nothing behind them, which the slots probe).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "CommPort.h"
#include "RadioJob.h"
#include "ScanChoices.h"
#include "ScratchDirectory.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "Station.h"

namespace {
constexpr auto kIdleTime = std::chrono::seconds(30);
constexpr int kSlots = 16;
// The default 6310 REMOTE's settings with five changes.
constexpr const char* kFiveChanges =
    "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,";

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long contextSwitches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

void runEvents(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

bool startStation(Station& station) {
  std::ofstream("unit.cfg") << kFiveChanges;
  Station::Inputs inputs;
  inputs.profile = "unit.cfg";
  inputs.watchUsb = false;
  QString error;
  return station.start(inputs, error);
}

void stopStation(Station& station) {
  station.stop();
  QElapsedTimer clock;
  clock.start();
  while (station.running() && clock.elapsed() < 60000) runEvents(std::chrono::milliseconds(50));
}

// The station's thread runs its event loop through the idle time, as the tool's does.
void measureIdle(benchmark::State& state, Station& station) {
  runEvents(std::chrono::seconds(3));  // every slot has opened its port and settled
  double cpu = 0;
  long wakeups = 0;
  for (auto _ : state) {
    const double cpuBefore = processCpuSeconds();
    const long before = contextSwitches();
    runEvents(kIdleTime);
    cpu += processCpuSeconds() - cpuBefore;
    wakeups += contextSwitches() - before;
  }
  const double seconds =
      std::chrono::duration<double>(kIdleTime).count() * static_cast<double>(state.iterations());
  state.counters["cpu_percent"] = 100.0 * cpu / seconds;
  state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / seconds;
  stopStation(station);
}

void BM_StationIdle16SlotsWithLines(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  std::ofstream map("comports.ini");
  for (int n = 1; n <= kSlots; ++n) map << "COM" << n << "=sim:power=0\n";
  map.close();
  ReloadPortMap();
  Station station;
  if (!startStation(station)) return state.SkipWithError("the station did not start");
  measureIdle(state, station);
  SimLink::setPeerFactory(nullptr);
  SimLink::resetAll();
}
BENCHMARK(BM_StationIdle16SlotsWithLines)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_StationIdle16SlotsProbing(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  std::vector<int> masters;
  std::ofstream map("comports.ini");
  for (int n = 1; n <= kSlots; ++n) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
      return state.SkipWithError("no pseudo-terminal");
    masters.push_back(master);
    map << "COM" << n << "=" << ptsname(master) << "\n";
  }
  map.close();
  ReloadPortMap();
  {
    Station station;
    if (!startStation(station)) return state.SkipWithError("the station did not start");
    measureIdle(state, station);
  }
  for (int m : masters) ::close(m);
}
BENCHMARK(BM_StationIdle16SlotsProbing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One radio plugged into an idle slot until its PASS; then the same work (find, read, five
// changes written and stored, read again and compared) as one apply run on another radio.
void BM_StationRadioToPassAgainstOneApply(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  std::ofstream("comports.ini") << "COM1=sim:power=0,serial=000001\nCOM2=sim:serial=000002\n";
  ReloadPortMap();
  double stationSeconds = 0, applySeconds = 0;
  int code = -1;
  for (auto _ : state) {
    Station station;
    Station::Inputs inputs;
    std::ofstream("unit.cfg") << kFiveChanges;
    inputs.profile = "unit.cfg";
    inputs.ports = {"COM1"};
    inputs.watchUsb = false;
    QString error;
    if (!station.start(inputs, error)) return state.SkipWithError("the station did not start");
    bool reported = false;
    QObject::connect(&station, &Station::unitReported, [&](const UnitReport& u) {
      reported = true;
      code = u.code;
    });
    runEvents(std::chrono::seconds(1));
    QElapsedTimer clock;
    clock.start();
    while (!SetSimRadioPower("COM1", true)) runEvents(std::chrono::milliseconds(1));
    while (!reported && clock.elapsed() < 120000) runEvents(std::chrono::milliseconds(1));
    stationSeconds = clock.elapsed() / 1000.0;
    stopStation(station);

    RunInputs work;
    ReadSettingsFile("unit.cfg", work);
    const ScanChoices scan = LoadScanChoices(Prefs);
    JobSettings settings;
    settings.command = Command::Apply;
    settings.inputs = &work;
    settings.scan = &scan;
    settings.prefs = scan.prefs;
    clock.restart();
    RadioJob job("COM2", settings, JobProgress{});
    job.findAndRead();
    job.resolve();
    job.carryOut();
    job.release();
    applySeconds = clock.elapsed() / 1000.0;
    if (code != 0 || job.report().outcome != JobOutcome::Done)
      state.SkipWithError("a unit did not pass");
  }
  state.counters["station_s"] = stationSeconds;
  state.counters["apply_s"] = applySeconds;
  state.counters["ratio"] = stationSeconds / applySeconds;
  SimLink::setPeerFactory(nullptr);
  SimLink::resetAll();
}
BENCHMARK(BM_StationRadioToPassAgainstOneApply)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

double secondsSince(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e9; }

// One run of a command on a radio already on its port, as qlwizard-cli runs it with --fast.
double runFast(Command command, bool verify, const char* port) {
  RunInputs work;
  ReadSettingsFile("unit.cfg", work);
  const ScanChoices scan = LoadScanChoices(Prefs);
  JobSettings settings;
  settings.command = command;
  settings.verify = verify;
  settings.inputs = &work;
  settings.scan = &scan;
  settings.prefs = scan.prefs;
  settings.prefs.FastReplies = 1;
  QElapsedTimer clock;
  clock.start();
  RadioJob job(port, settings, JobProgress{});
  job.findAndRead();
  job.resolve();
  job.carryOut();
  job.release();
  return job.report().outcome == JobOutcome::Done ? secondsSince(clock) : -1;
}

// With replies ending at the prompt: from the plug to the slot seeing the radio and to its PASS,
// against apply --fast --no-verify and verify --fast of the same five changes on another radio.
void BM_StationFastRadioToPassAgainstApplyAndVerify(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  std::ofstream("comports.ini") << "COM1=sim:power=0,serial=000001\nCOM2=sim:serial=000002\n";
  ReloadPortMap();
  std::ofstream("unit.cfg") << kFiveChanges;
  double seen = -1, passed = -1, apply = -1, verify = -1;
  for (auto _ : state) {
    Station station;
    Station::Inputs inputs;
    inputs.profile = "unit.cfg";
    inputs.ports = {"COM1"};
    inputs.watchUsb = false;
    inputs.fast = true;
    inputs.history = std::nullopt;
    QString error;
    if (!station.start(inputs, error)) return state.SkipWithError("the station did not start");
    QElapsedTimer clock;
    QObject::connect(&station, &Station::slotChanged, [&](int slot) {
      if (seen < 0 && station.slotViews()[static_cast<std::size_t>(slot)].state == SlotState::Found)
        seen = secondsSince(clock);
    });
    QObject::connect(&station, &Station::unitReported,
                     [&](const UnitReport& u) { passed = u.code == 0 ? secondsSince(clock) : -2; });
    runEvents(std::chrono::seconds(1));
    clock.start();
    while (!SetSimRadioPower("COM1", true)) runEvents(std::chrono::milliseconds(1));
    while (passed == -1 && clock.elapsed() < 120000) runEvents(std::chrono::milliseconds(1));
    stopStation(station);
    apply = runFast(Command::Apply, false, "COM2");
    verify = runFast(Command::Verify, true, "COM2");
    if (passed < 0 || apply < 0 || verify < 0) state.SkipWithError("a unit did not pass");
  }
  state.counters["seen_s"] = seen;
  state.counters["station_s"] = passed;
  state.counters["apply_s"] = apply;
  state.counters["verify_s"] = verify;
  state.counters["ratio_after_seen"] = (passed - seen) / (apply + verify);
  SimLink::setPeerFactory(nullptr);
  SimLink::resetAll();
}
BENCHMARK(BM_StationFastRadioToPassAgainstApplyAndVerify)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A radio pulled at a stage of its unit (the read-out's second exchange, the apply's second
// write, the store, the read-back after it), to its unit's FAIL; `options` makes the slot's
// port one that reports its lines or one that cannot.
void pullToFail(benchmark::State& state, const char* options) {
  const auto stage = static_cast<SlotState>(state.range(0));
  ScratchDirectory dir("qlwbench");
  SimLink::resetAll();
  SimLink::setPeerFactory(MakeSimRadio);
  std::ofstream("comports.ini") << "COM1=sim:" << options << "power=0,serial=000001\n";
  ReloadPortMap();
  std::ofstream("unit.cfg") << kFiveChanges;
  double seconds = -1;
  for (auto _ : state) {
    Station station;
    Station::Inputs inputs;
    inputs.profile = "unit.cfg";
    inputs.ports = {"COM1"};
    inputs.watchUsb = false;
    inputs.history = std::nullopt;
    QString error;
    if (!station.start(inputs, error)) return state.SkipWithError("the station did not start");
    QElapsedTimer clock;
    bool pulled = false;
    int code = -1;
    QObject::connect(&station, &Station::slotChanged, [&](int slot) {
      const SlotView& v = station.slotViews()[static_cast<std::size_t>(slot)];
      const bool steps = stage == SlotState::Reading || stage == SlotState::Writing;
      if (pulled || v.state != stage || (steps && v.step < 2)) return;
      clock.start();
      pulled = SetSimRadioPower("COM1", false);
    });
    QObject::connect(&station, &Station::unitReported, [&](const UnitReport& u) {
      code = u.code;
      seconds = secondsSince(clock);
    });
    runEvents(std::chrono::seconds(1));
    while (!SetSimRadioPower("COM1", true)) runEvents(std::chrono::milliseconds(1));
    QElapsedTimer limit;
    limit.start();
    while (code == -1 && limit.elapsed() < 120000) runEvents(std::chrono::milliseconds(1));
    stopStation(station);
    if (!pulled || code != 74) state.SkipWithError("the pulled radio did not fail with 74");
  }
  state.counters["pull_to_fail_s"] = seconds;
  SimLink::setPeerFactory(nullptr);
  SimLink::resetAll();
}

// The stages as the benchmark's argument.
void pullStages(benchmark::internal::Benchmark* b) {
  for (SlotState s :
       {SlotState::Reading, SlotState::Writing, SlotState::Storing, SlotState::Verifying})
    b->Arg(static_cast<int>(s));
  b->ArgName("stage")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

void BM_StationPullToFailWithLines(benchmark::State& state) { pullToFail(state, ""); }
BENCHMARK(BM_StationPullToFailWithLines)->Apply(pullStages);

void BM_StationPullToFailWithoutLines(benchmark::State& state) { pullToFail(state, "lines=0,"); }
BENCHMARK(BM_StationPullToFailWithoutLines)->Apply(pullStages);
}  // namespace
