// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one clock that every wait of the port layer, the radio exchanges and the simulated radio
// reads. In the program it is the steady clock and its waits are the system's own sleeps and
// condition waits. A test may run on virtual time instead (VirtualTime): then the clock stands
// still while any thread that takes part is busy, and jumps to the earliest wake-up once every
// one of them waits, so a pause lasts exactly as long on the clock however loaded the machine
// is.
//
// A thread takes part from its first wait on virtual time until it ends. Work handed to a
// thread that does not take part (a port's worker thread) is covered by a WaitClockHold from
// the moment it is posted until it is done, so the clock does not move on meanwhile.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

struct VirtualClockState;

// Meets the standard library's clock requirements; its times are the steady clock's.
class WaitClock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::steady_clock::time_point;
  static constexpr bool is_steady = true;

  static time_point now();
  static void sleepFor(duration time);
  static void sleepUntil(time_point at);
  // The calling thread takes part in virtual time from now on (it would at its first wait).
  static void takePart();
};

// Elapsed time on the clock, in milliseconds.
double MillisecondsSince(WaitClock::time_point start);

// Work handed to another thread and not yet done: virtual time stands still while one lives.
// Nothing in the program (no virtual time there).
class WaitClockHold {
 public:
  WaitClockHold();
  WaitClockHold(const WaitClockHold& other);
  WaitClockHold& operator=(const WaitClockHold&) = delete;
  ~WaitClockHold();
  void release();

 private:
  std::shared_ptr<VirtualClockState> state_;
};

// While one lives, the calling thread takes no part in virtual time: it runs an event loop until
// work it handed to a thread that takes part is done, and nothing it waits for there is on the
// clock. It takes part again (if it did) at the end. Nothing in the program.
class WaitClockAside {
 public:
  WaitClockAside();
  WaitClockAside(const WaitClockAside&) = delete;
  WaitClockAside& operator=(const WaitClockAside&) = delete;
  ~WaitClockAside();

 private:
  std::shared_ptr<VirtualClockState> state_;
};

// While one lives, a thread standing aside takes part again: a test's step that the loop waiting
// for a worker runs keeps the clock still while it runs. Nothing in the program.
class WaitClockRejoin {
 public:
  WaitClockRejoin();
  WaitClockRejoin(const WaitClockRejoin&) = delete;
  WaitClockRejoin& operator=(const WaitClockRejoin&) = delete;
  ~WaitClockRejoin();

 private:
  std::shared_ptr<VirtualClockState> state_;
};

// Starts a thread that takes part in virtual time from its start, so the clock cannot move on
// between its creation and its first wait. A thread that starts several takes part itself,
// or the first could move the clock on before the others have started.
template <typename F>
std::thread StartClockThread(F work) {
  WaitClockHold starting;
  return std::thread([work = std::move(work), starting]() mutable {
    WaitClock::takePart();
    starting.release();
    work();
  });
}

// A condition variable that waits on the clock.
class WaitCondition {
 public:
  // Waits until `done` holds or the time has come; returns done().
  template <typename Done>
  bool waitUntil(std::unique_lock<std::mutex>& lock, WaitClock::time_point at, Done done) {
    while (!done()) {
      if (!waitOnce(lock, at)) return done();
    }
    return true;
  }
  template <typename Done>
  bool waitFor(std::unique_lock<std::mutex>& lock, WaitClock::duration time, Done done) {
    return waitUntil(lock, WaitClock::now() + time, std::move(done));
  }
  void waitUntil(std::unique_lock<std::mutex>& lock, WaitClock::time_point at) {
    waitOnce(lock, at);
  }
  // Called with the waiters' mutex held, as they change what they wait for under it.
  void notifyAll();

 private:
  // One wait; false when it ended because the time came.
  bool waitOnce(std::unique_lock<std::mutex>& lock, WaitClock::time_point at);

  std::condition_variable real_;
};

// Virtual time for a test, from construction to destruction; it starts at the steady clock's
// present. One at a time.
class VirtualTime {
 public:
  VirtualTime();
  ~VirtualTime();
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;
};
