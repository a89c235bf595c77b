// SPDX-License-Identifier: Apache-2.0
#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The first signal asks the radios to stop after their current step; the second takes the
// signal's default action, so the process ends by it at once.
void onSignal(int signal) {
  if (!interrupted.exchange(true)) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
}  // namespace

void InstallInterruptHandler() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

bool Interrupted() { return interrupted.load(); }
