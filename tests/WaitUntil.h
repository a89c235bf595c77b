// SPDX-License-Identifier: Apache-2.0
#pragma once
// Waiting in a test while the event loop runs: the ports' reports, timers and signals from
// other threads arrive only through it. The time is the clock's, virtual in a test that runs on
// virtual time.
#include <QCoreApplication>
#include <chrono>
#include <functional>

#include "WaitClock.h"

// Processes events until the condition holds; false when `ms` went by first.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 2000) {
  const auto start = WaitClock::now();
  while (!done()) {
    if (MillisecondsSince(start) > ms) return false;
    QCoreApplication::processEvents();
    WaitClock::sleepFor(std::chrono::milliseconds(2));
  }
  return true;
}

inline void ProcessEventsFor(int ms) {
  const auto start = WaitClock::now();
  while (MillisecondsSince(start) < ms) {
    QCoreApplication::processEvents();
    WaitClock::sleepFor(std::chrono::milliseconds(2));
  }
}
