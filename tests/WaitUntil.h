// SPDX-License-Identifier: Apache-2.0
#pragma once
// Waiting in a test while the event loop runs: the ports' reports, timers and signals from
// other threads arrive only through it. The time is the clock's, virtual in a test that runs on
// virtual time.
#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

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

// The same for a condition that one of Qt's timers brings about: their intervals are real
// time, so the clock moves no faster than real time meanwhile and the timer comes before the
// wait ends.
inline bool WaitUntilInRealPace(const std::function<bool()>& done, int ms = 2000) {
  return WaitUntil(
      [&] {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
      },
      ms);
}

inline void ProcessEventsFor(int ms) {
  const auto start = WaitClock::now();
  while (MillisecondsSince(start) < ms) {
    QCoreApplication::processEvents();
    WaitClock::sleepFor(std::chrono::milliseconds(2));
  }
}

// A fixture's base that puts its test on virtual time, from before the fixture's own members
// are made until after they are gone (the windows, ports and simulated radios wait on it). The
// test's own thread takes part from the start: while it sets up, the clock stands still. A
// test that must run in real time resets `time` in its constructor.
struct OnVirtualTime {
  OnVirtualTime() { WaitClock::takePart(); }
  std::optional<VirtualTime> time{std::in_place};
};

// The same fixture in real time, for a test that waits for one of Qt's timers with a real
// interval (the main window's timer, the transmit test's): virtual time would outrun it.
template <typename Fixture>
struct InRealTime : Fixture {
  InRealTime() { this->time.reset(); }
};
