#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onSignal(int) { interrupted.store(true); }
}  // namespace

void InstallInterruptHandler() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

bool Interrupted() { return interrupted.load(); }
