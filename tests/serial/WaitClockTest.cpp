// SPDX-License-Identifier: Apache-2.0
// Virtual time: the clock moves on only when every thread taking part waits, to the earliest
// wake-up, and stands still while handed-over work is not done.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "WaitClock.h"

using namespace std::chrono_literals;

TEST(WaitClock, ALoneSleeperMovesTheClockByExactlyItsPause) {
  const VirtualTime time;
  const auto start = WaitClock::now();
  WaitClock::sleepFor(150ms);
  EXPECT_EQ(WaitClock::now() - start, 150ms);
  WaitClock::sleepUntil(start + 100ms);
  EXPECT_EQ(WaitClock::now() - start, 150ms) << "a time already past does not wait";
}

TEST(WaitClock, SleepersWakeInTheOrderOfTheirTimesWhateverOrderTheyStart) {
  const VirtualTime time;
  // The test's thread takes part, so the clock stands still while it starts the sleepers
  // (and moves on while it joins them, as the system has it blocked then).
  WaitClock::takePart();
  const auto start = WaitClock::now();
  std::mutex mutex;
  std::vector<std::pair<int, WaitClock::duration>> woken;
  std::vector<std::thread> threads;
  for (int ms : {30, 10, 20}) {
    threads.push_back(StartClockThread([&, ms] {
      WaitClock::sleepUntil(start + std::chrono::milliseconds(ms));
      const std::lock_guard lock(mutex);
      woken.emplace_back(ms, WaitClock::now() - start);
    }));
  }
  for (std::thread& t : threads) t.join();
  const std::vector<std::pair<int, WaitClock::duration>> expected = {
      {10, 10ms}, {20, 20ms}, {30, 30ms}};
  EXPECT_EQ(woken, expected);
}

// A thread of the test that is busy (here: between its two sleeps, held back by the test)
// keeps the clock still, so another thread's long sleep cannot run past its short one.
TEST(WaitClock, ABusyThreadKeepsTheClockStill) {
  const VirtualTime time;
  const auto start = WaitClock::now();
  std::atomic<bool> go{false};
  WaitClock::duration sawAfterBusy{};
  std::thread busy = StartClockThread([&] {
    while (!go) std::this_thread::yield();  // busy, not waiting on the clock
    WaitClock::sleepFor(10ms);
    sawAfterBusy = WaitClock::now() - start;
  });
  std::thread sleeper = StartClockThread([&] { WaitClock::sleepFor(1000ms); });
  std::this_thread::sleep_for(50ms);  // real time: the clock must not have moved meanwhile
  EXPECT_EQ(WaitClock::now(), start);
  go = true;
  busy.join();
  sleeper.join();
  EXPECT_EQ(sawAfterBusy, 10ms);
  EXPECT_EQ(WaitClock::now() - start, 1000ms);
}

TEST(WaitClock, AHoldKeepsTheClockStillUntilItIsReleased) {
  const VirtualTime time;
  const auto start = WaitClock::now();
  WaitClockHold hold;
  std::atomic<bool> woke{false};
  std::thread sleeper = StartClockThread([&] {
    WaitClock::sleepFor(10ms);
    woke = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(woke);
  EXPECT_EQ(WaitClock::now(), start);
  hold.release();
  sleeper.join();
  EXPECT_EQ(WaitClock::now() - start, 10ms);
}

// A thread standing aside (a loop waiting for its worker) keeps the clock still neither while it
// runs nor while it is blocked; in a wait on the clock of its own it takes part again, so that
// wait cannot move the clock past a busy thread.
TEST(WaitClock, AThreadStandingAsideLetsTheClockMoveButTakesPartInItsOwnWaits) {
  const VirtualTime time;
  WaitClock::takePart();
  const auto start = WaitClock::now();
  const WaitClockAside aside;
  std::atomic<bool> slept{false};
  std::thread sleeper = StartClockThread([&] {
    WaitClock::sleepFor(1000ms);
    slept = true;
  });
  // Busy, as a loop handling events is: as a participant it would keep the clock still.
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  while (!slept && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  sleeper.join();
  ASSERT_TRUE(slept);
  EXPECT_EQ(WaitClock::now() - start, 1000ms);

  std::atomic<bool> go{false};
  WaitClock::duration busyOnesWake{};
  std::thread busy = StartClockThread([&] {
    while (!go) std::this_thread::yield();
    WaitClock::sleepFor(5ms);
    busyOnesWake = WaitClock::now() - start;
  });
  std::thread starter([&] {
    std::this_thread::sleep_for(50ms);
    go = true;
  });
  WaitClock::sleepFor(10ms);
  EXPECT_EQ(WaitClock::now() - start, 1010ms);
  starter.join();
  busy.join();
  EXPECT_EQ(busyOnesWake, 1005ms) << "the wait ran past the busy thread";
}

TEST(WaitClock, ANotifiedWaitEndsAtOnceAndATimedOutOneAtItsTime) {
  const VirtualTime time;
  const auto start = WaitClock::now();
  std::mutex mutex;
  WaitCondition condition;
  bool ready = false;
  std::thread notifier = StartClockThread([&] {
    WaitClock::sleepFor(40ms);
    const std::lock_guard lock(mutex);
    ready = true;
    condition.notifyAll();
  });
  std::unique_lock lock(mutex);
  EXPECT_TRUE(condition.waitFor(lock, 2000ms, [&] { return ready; }));
  EXPECT_EQ(WaitClock::now() - start, 40ms);
  lock.unlock();
  notifier.join();
  lock.lock();
  EXPECT_FALSE(condition.waitFor(lock, 25ms, [] { return false; }));
  EXPECT_EQ(WaitClock::now() - start, 65ms);
}

TEST(WaitClock, WithoutVirtualTimeItIsTheSteadyClock) {
  const auto before = std::chrono::steady_clock::now();
  WaitClock::sleepFor(5ms);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 5ms);
  EXPECT_GE(WaitClock::now(), before + 5ms);
}
