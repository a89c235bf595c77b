// SPDX-License-Identifier: Apache-2.0
#include "WaitClock.h"

#include <algorithm>
#include <atomic>
#include <list>

namespace {
// A thread that takes part blocks elsewhere than on the clock (joins another, waits for a
// process): after this long with nothing happening on the clock, it moves on anyway.
constexpr auto kStall = std::chrono::milliseconds(250);
}  // namespace

struct VirtualClockState {
  struct Sleeper {
    WaitClock::time_point at;
    const WaitCondition* condition;
    bool awake = false;
  };

  std::mutex mutex;
  std::condition_variable changed;
  WaitClock::time_point now = std::chrono::steady_clock::now();
  int participants = 0;
  int sleeping = 0;  // participants in a wait that has not ended
  int holds = 0;
  uint64_t changes = 0;
  bool ended = false;
  std::list<Sleeper*> sleepers;

  void touch() {
    ++changes;
    changed.notify_all();
  }
  void wake(Sleeper& s) {
    if (s.awake) return;
    s.awake = true;
    --sleeping;
  }
  // Moves to the earliest wake-up and ends the waits that fall due then.
  void advance() {
    auto earliest = WaitClock::time_point::max();
    for (const Sleeper* s : sleepers)
      if (!s->awake) earliest = std::min(earliest, s->at);
    if (earliest == WaitClock::time_point::max()) return;
    now = std::max(now, earliest);
    for (Sleeper* s : sleepers)
      if (s->at <= now) wake(*s);
    touch();
  }
  // With `lock` on the mutex: waits until the time has come or the condition is notified.
  void sleep(std::unique_lock<std::mutex>& lock, Sleeper& me) {
    if (ended || me.at <= now) return;
    sleepers.push_back(&me);
    ++sleeping;
    touch();
    while (!me.awake && !ended) {
      if (sleeping >= participants && holds == 0) {
        advance();
        continue;
      }
      const uint64_t seen = changes;
      if (!changed.wait_for(lock, kStall, [&] { return me.awake || ended || changes != seen; }))
        advance();
    }
    wake(me);
    sleepers.remove(&me);
  }
};

namespace {
std::atomic<bool> virtualOn{false};
std::mutex installMutex;
std::shared_ptr<VirtualClockState> installed;

std::shared_ptr<VirtualClockState> virtualState() {
  if (!virtualOn.load(std::memory_order_acquire)) return nullptr;
  const std::lock_guard lock(installMutex);
  return installed;
}

// This thread's part in virtual time, given up when the thread ends.
struct Participation {
  std::weak_ptr<VirtualClockState> state;
  ~Participation() { leave(); }
  void leave() {
    const auto s = state.lock();
    if (!s) return;
    const std::lock_guard lock(s->mutex);
    --s->participants;
    s->touch();
  }
};
thread_local Participation participation;

// With the state's mutex held.
void takePartIn(const std::shared_ptr<VirtualClockState>& s) {
  if (participation.state.lock() == s) return;
  participation.state = s;
  ++s->participants;
}
}  // namespace

WaitClock::time_point WaitClock::now() {
  const auto s = virtualState();
  if (!s) return std::chrono::steady_clock::now();
  const std::lock_guard lock(s->mutex);
  return s->now;
}

void WaitClock::sleepFor(duration time) { sleepUntil(now() + time); }

void WaitClock::sleepUntil(time_point at) {
  const auto s = virtualState();
  if (!s) return std::this_thread::sleep_until(at);
  std::unique_lock lock(s->mutex);
  takePartIn(s);
  VirtualClockState::Sleeper me{at, nullptr};
  s->sleep(lock, me);
}

void WaitClock::takePart() {
  const auto s = virtualState();
  if (!s) return;
  const std::lock_guard lock(s->mutex);
  takePartIn(s);
}

double MillisecondsSince(WaitClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WaitClock::now() - start).count();
}

WaitClockHold::WaitClockHold() : state_(virtualState()) {
  if (!state_) return;
  const std::lock_guard lock(state_->mutex);
  ++state_->holds;
}

WaitClockHold::WaitClockHold(const WaitClockHold& other) : state_(other.state_) {
  if (!state_) return;
  const std::lock_guard lock(state_->mutex);
  ++state_->holds;
}

WaitClockHold::~WaitClockHold() { release(); }

void WaitClockHold::release() {
  if (!state_) return;
  {
    const std::lock_guard lock(state_->mutex);
    --state_->holds;
    state_->touch();
  }
  state_.reset();
}

// The waiter registers under its own mutex before letting go of it, so a notification made
// under that mutex always finds it.
bool WaitCondition::waitOnce(std::unique_lock<std::mutex>& lock, WaitClock::time_point at) {
  const auto s = virtualState();
  if (!s) return real_.wait_until(lock, at) == std::cv_status::no_timeout;
  std::unique_lock clockLock(s->mutex);
  takePartIn(s);
  VirtualClockState::Sleeper me{at, this};
  lock.unlock();
  s->sleep(clockLock, me);
  const bool timedOut = s->now >= at;
  clockLock.unlock();
  lock.lock();
  return !timedOut;
}

void WaitCondition::notifyAll() {
  real_.notify_all();
  const auto s = virtualState();
  if (!s) return;
  const std::lock_guard lock(s->mutex);
  for (VirtualClockState::Sleeper* sleeper : s->sleepers)
    if (sleeper->condition == this) s->wake(*sleeper);
  s->touch();
}

VirtualTime::VirtualTime() {
  const std::lock_guard lock(installMutex);
  installed = std::make_shared<VirtualClockState>();
  virtualOn = true;
}

VirtualTime::~VirtualTime() {
  std::shared_ptr<VirtualClockState> s;
  {
    const std::lock_guard lock(installMutex);
    s.swap(installed);
    virtualOn = false;
  }
  const std::lock_guard lock(s->mutex);
  s->ended = true;
  s->touch();
}
