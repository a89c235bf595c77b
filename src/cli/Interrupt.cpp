#include "Interrupt.h"

#include <atomic>
#include <csignal>

#include "CommPort.h"

namespace {
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onSignal(int) { interrupted.store(true); }
}  // namespace

void InstallInterruptHandler() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  // Reply waits end at once, so the next exchange is where every radio stops.
  SetReadCancelCheck([] { return interrupted.load(); });
}

bool Interrupted() { return interrupted.load(); }
