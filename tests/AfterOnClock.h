// SPDX-License-Identifier: Apache-2.0
#pragma once
// A user's step at a moment of the clock the waits read: `action` runs on the user-interface
// thread once the clock has gone `ms` on, in whatever event loop that thread is in then (a wait
// of its own, a modal window's, or the loop that waits for the session's worker). On virtual
// time a thread that takes part sleeps until then and stays blocked until the action has
// begun, so meanwhile the clock moves no faster than real time (an action may run a nested
// event loop: a later one runs inside it). Made and ended on the user-interface thread; an
// action that has not come by the end is dropped. With Repeat::Every the action comes again
// `ms` of the clock after each start, until the end.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ThreadHandOff.h"
#include "WaitClock.h"

class AfterOnClock {
 public:
  enum class Repeat { Once, Every };
  AfterOnClock(int ms, std::function<void()> action, Repeat repeat = Repeat::Once)
      : state_(std::make_shared<State>()) {
    state_->action = std::move(action);
    const auto step = std::chrono::milliseconds(ms);
    thread_ = StartClockThread([state = state_, step, repeat] {
      for (auto due = WaitClock::now() + step; runAt(state, due) && repeat == Repeat::Every;
           due = WaitClock::now() + step) {
      }
    });
  }
  ~AfterOnClock() {
    {
      const std::lock_guard lock(state_->mutex);
      state_->ended = true;
      state_->clock.notifyAll();
    }
    state_->done.notify_all();
    thread_.join();
  }
  AfterOnClock(const AfterOnClock&) = delete;
  AfterOnClock& operator=(const AfterOnClock&) = delete;

  bool ran() const {
    const std::lock_guard lock(state_->mutex);
    return state_->runs > 0;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    WaitCondition clock;
    std::condition_variable done;
    std::function<void()> action;
    bool ended = false;
    int runs = 0;
  };

  // Starts the action at `due`; false when the end came first.
  static bool runAt(const std::shared_ptr<State>& state, WaitClock::time_point due) {
    std::unique_lock lock(state->mutex);
    if (state->clock.waitUntil(lock, due, [&] { return state->ended; })) return false;
    const int before = state->runs;
    ThreadHandOff::toApplication()->post([state] {
      // The step keeps the clock still while it runs, also in the loop that waits for the
      // session's worker.
      const WaitClockRejoin running;
      {
        const std::lock_guard lock(state->mutex);
        if (state->ended) return;
        ++state->runs;
        state->done.notify_all();
      }
      state->action();
    });
    state->done.wait(lock, [&] { return state->runs > before || state->ended; });
    return !state->ended;
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
};
