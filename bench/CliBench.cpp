// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli provisioning several simulated radios at once (an apply of five changes and the
// read-back that verifies them) against one radio: the wall time of the whole run, its ratio
// to the one-radio run, and the CPU the process spent per radio; then the same with --fast
// (replies ended at the radio's prompt), with its ratio to the run without it. The simulated
// radios are paced: their bytes take their time on the line. Each run is a fresh process in
// a fresh directory, as a script on an installer's bench would start it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ScratchDirectory.h"

extern char** environ;

namespace {
// The default 6310 REMOTE's settings with five changes: network number, lockout key, transmit
// delay, hop duration and power.
constexpr const char* kFiveChanges =
    "0,1,3,9600,0,1,0,0,0,1,2,1,8,120,0,0,0,9,0,0,62,0,1,0,-1,0,32,-1,";

// By --fast (0 or 1): the one-radio run's time; by radio count: the run without --fast.
double oneRadioSeconds[2] = {0, 0};
std::map<int, double> withoutFastSeconds;

struct ChildRun {
  int status = -1;
  double cpuSeconds = 0;
};

ChildRun runCli(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(QLW_CLI_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ChildRun run;
  if (posix_spawn(&pid, QLW_CLI_PATH, &quiet, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

void ProvisionRadios(benchmark::State& state) {
  const int radios = static_cast<int>(state.range(0));
  const int fast = static_cast<int>(state.range(1));
  double cpu = 0;
  for (auto _ : state) {
    ScratchDirectory dir("qlwbench-cli");
    std::ofstream map("comports.ini");
    std::string ports;
    for (int n = 1; n <= radios; ++n) {
      map << "COM" << n << "=sim:serial=00000" << n << "\n";
      ports += (n > 1 ? ",COM" : "COM") + std::to_string(n);
    }
    map.close();
    std::ofstream("unit.cfg") << kFiveChanges;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> args{"apply", "unit.cfg", "--ports", ports};
    if (fast) args.push_back("--fast");
    const ChildRun run = runCli(args);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError("qlwizard-cli did not end with 0");
      return;
    }
    state.SetIterationTime(seconds);
    cpu += run.cpuSeconds;
    if (radios == 1) oneRadioSeconds[fast] = seconds;
    if (oneRadioSeconds[fast] > 0)
      state.counters["wall_ratio_to_one"] = seconds / oneRadioSeconds[fast];
    if (!fast) withoutFastSeconds[radios] = seconds;
    if (fast && withoutFastSeconds.contains(radios))
      state.counters["wall_ratio_to_default"] = seconds / withoutFastSeconds[radios];
  }
  state.counters["cpu_ms_per_radio"] =
      1000 * cpu / static_cast<double>(state.iterations()) / radios;
}
}  // namespace

// One radio first: the ratios of the runs with four and eight are taken against it; the runs
// without --fast first: the fast ones are compared with them.
BENCHMARK(ProvisionRadios)
    ->ArgNames({"radios", "fast"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({8, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
