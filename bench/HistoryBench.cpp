// SPDX-License-Identifier: Apache-2.0
// The unit history's costs, on SQLite and on a private PostgreSQL server: looking up a unit's
// last PASS among 100 000 runs, opening View > History over them, and a station's plug-to-PASS
// with the history against without it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "CommPort.h"
#include "HistoryStore.h"
#include "HistoryView.h"
#include "PostgresServer.h"
#include "ScratchDirectory.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "Station.h"

namespace {
constexpr int kRuns = 100000;
constexpr int kUnits = 20000;  // five runs each
constexpr int kBatch = 500;
constexpr int kLookups = 2000;
constexpr const char* kFiveChanges =
    "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,";

QString serialOf(int unit) { return QString("%1").arg(unit, 6, 16, QChar('0')).toUpper(); }

// 100 000 runs of 20 000 units over a year, inserted in batches in one transaction.
bool fill(HistoryStore& store) {
  QSqlQuery q(store.database());
  if (!q.exec("BEGIN")) return false;
  const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-365);
  for (int first = 0; first < kRuns; first += kBatch) {
    QStringList rows;
    for (int i = first; i < first + kBatch; ++i) {
      const QString at = start.addSecs(i * 300).toString(Qt::ISODateWithMs);
      rows << QString(
                  "('%1', '%2', '6310', 'bench%3', '{\"power\":%4}', 1, 1, '%5', 0, '%6', "
                  "'%6')")
                  .arg(NewRunId(), serialOf(i % kUnits))
                  .arg(i % 4)
                  .arg(i % 3)
                  .arg(i % 7 == 0 ? "FAIL" : "PASS", at);
    }
    if (!q.exec("INSERT INTO runs (run_id, serial_number, model, station, requested, stored, "
                "verified, result, code, started, ended) VALUES " +
                rows.join(", ")))
      return false;
  }
  return q.exec("COMMIT");
}

// The history of the benchmark: a file in the scratch folder, or a database on the server.
struct BenchHistory {
  std::unique_ptr<PostgresServer> server;
  HistoryDestination destination;
};

std::optional<BenchHistory> history(bool postgres) {
  BenchHistory h;
  if (!postgres) {
    h.destination.file = "bench.sqlite";
    return h;
  }
  h.server = std::make_unique<PostgresServer>();
  if (!h.server->running()) return std::nullopt;
  h.destination = h.server->destination();
  return h;
}

void runEvents(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// A unit's last PASS among 100 000 runs, for random units; and View > History over them, from
// nothing to its first rows on screen.
void BM_HistoryOf100000Runs(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  auto h = history(state.range(0) == 1);
  if (!h) return state.SkipWithError("no PostgreSQL server");
  HistoryStore store(h->destination);
  if (!store.open() || !fill(store)) return state.SkipWithError("the history was not filled");
  std::mt19937 random(35);
  std::uniform_int_distribution<int> unit(0, kUnits - 1);
  double lookupMean = 0, lookupP99 = 0, lookupWorst = 0, view = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    std::vector<double> times;
    for (int i = 0; i < kLookups; ++i) {
      clock.start();
      const auto pass = store.lastPass(serialOf(unit(random)));
      times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
      if (!pass) return state.SkipWithError("a unit without a PASS");
    }
    std::sort(times.begin(), times.end());
    for (double t : times) lookupMean += t / kLookups;
    lookupP99 = times[times.size() * 99 / 100];
    lookupWorst = times.back();
    clock.start();
    {
      HistoryView v(h->destination);
      v.show();
      QApplication::processEvents();
      if (v.table()->model() == nullptr || v.table()->model()->rowCount() == 0)
        return state.SkipWithError("the view shows no run");
      view = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
  }
  state.counters["lookup_ms_mean"] = lookupMean;
  state.counters["lookup_ms_p99"] = lookupP99;
  state.counters["lookup_ms_worst"] = lookupWorst;
  state.counters["view_ms"] = view;
}
BENCHMARK(BM_HistoryOf100000Runs)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One radio plugged into an idle slot until its PASS, with the history and without it; the
// median of five of each, alternating, the radio made new each time (a new serial number, so
// every unit is written).
double plugToPass(const std::optional<HistoryDestination>& destination, int serial) {
  SimLink::resetAll();
  std::ofstream("comports.ini") << "COM1=sim:power=0,serial=" << serialOf(serial).toStdString()
                                << "\n";
  ReloadPortMap();
  Station station;
  Station::Inputs inputs;
  inputs.profile = "unit.cfg";
  inputs.ports = {"COM1"};
  inputs.watchUsb = false;
  inputs.history = destination;
  QString error;
  if (!station.start(inputs, error)) return -1;
  bool reported = false;
  int code = -1;
  QObject::connect(&station, &Station::unitReported, [&](const UnitReport& u) {
    reported = true;
    code = u.code;
  });
  runEvents(std::chrono::seconds(1));
  QElapsedTimer clock;
  clock.start();
  while (!SetSimRadioPower("COM1", true)) runEvents(std::chrono::milliseconds(1));
  while (!reported && clock.elapsed() < 120000) runEvents(std::chrono::milliseconds(1));
  const double seconds = clock.elapsed() / 1000.0;
  station.stop();
  while (station.running()) runEvents(std::chrono::milliseconds(20));
  return code == 0 ? seconds : -1;
}

void BM_StationPlugToPassWithHistory(benchmark::State& state) {
  ScratchDirectory dir("qlwbench");
  auto h = history(state.range(0) == 1);
  if (!h) return state.SkipWithError("no PostgreSQL server");
  SimLink::setPeerFactory(MakeSimRadio);
  std::ofstream("unit.cfg") << kFiveChanges;
  std::vector<double> with, without;
  int serial = 1;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      without.push_back(plugToPass(std::nullopt, serial++));
      with.push_back(plugToPass(h->destination, serial++));
    }
  }
  SimLink::setPeerFactory(nullptr);
  SimLink::resetAll();
  if (std::count(with.begin(), with.end(), -1) + std::count(without.begin(), without.end(), -1))
    return state.SkipWithError("a unit did not pass");
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["with_s"] = median(with);
  state.counters["without_s"] = median(without);
  state.counters["ratio"] = median(with) / median(without);
}
BENCHMARK(BM_StationPlugToPassWithHistory)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
}  // namespace
