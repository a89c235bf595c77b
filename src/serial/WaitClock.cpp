// SPDX-License-Identifier: Apache-2.0
#include "WaitClock.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <list>
#include <set>

namespace {
// A thread that takes part may block elsewhere than on the clock (it joins another, waits for
// a mutex): when nothing has happened on the clock for this long, the clock moves on if no
// such thread can run. A thread the machine's load holds back is runnable, so it still keeps
// the clock still.
constexpr auto kStall = std::chrono::milliseconds(20);

// Whether the system has the thread blocked (sleeping or in uninterruptible wait).
bool threadBlocked(pid_t tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
  std::FILE* f = std::fopen(path, "r");
  if (!f) return true;  // it has ended
  char line[512] = {};
  const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  // The state follows the command name, which is in parentheses and may hold anything.
  const char* close = std::strrchr(line, ')');
  if (n == 0 || !close || close[1] == 0) return true;
  return close[2] == 'S' || close[2] == 'D';
}
}  // namespace

struct VirtualClockState {
  struct Sleeper {
    WaitClock::time_point at;
    const WaitCondition* condition;
    pid_t tid;
    bool awake = false;
  };

  std::mutex mutex;
  std::condition_variable changed;
  WaitClock::time_point now = std::chrono::steady_clock::now();
  std::multiset<pid_t> participants;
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
  // `limit` caps the move: while a participant is blocked elsewhere (waiting for work on a
  // thread that does not take part, say), the clock moves no faster than real time, or it
  // could jump past the sleepers' far wake-ups before that work is done.
  void advance(WaitClock::time_point limit = WaitClock::time_point::max()) {
    auto earliest = WaitClock::time_point::max();
    for (const Sleeper* s : sleepers)
      if (!s->awake) earliest = std::min(earliest, s->at);
    if (earliest == WaitClock::time_point::max()) return;
    now = std::max(now, std::min(earliest, limit));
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
      if (sleeping >= static_cast<int>(participants.size()) && holds == 0) {
        advance();
        continue;
      }
      const uint64_t seen = changes;
      if (!changed.wait_for(lock, kStall, [&] { return me.awake || ended || changes != seen; }) &&
          holds == 0 && othersBlocked())
        advance(now + kStall);
    }
    wake(me);
    sleepers.remove(&me);
  }
  // Whether every participant that is not asleep here is blocked elsewhere.
  bool othersBlocked() const {
    std::multiset<pid_t> busy = participants;
    for (const Sleeper* s : sleepers) {
      if (s->awake) return false;  // about to run
      const auto it = busy.find(s->tid);
      if (it != busy.end()) busy.erase(it);
    }
    return std::all_of(busy.begin(), busy.end(), threadBlocked);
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
  pid_t tid = ::gettid();
  bool aside = false;  // a WaitClockAside lives on this thread
  ~Participation() { leave(); }
  void leave() {
    const auto s = state.lock();
    if (!s) return;
    const std::lock_guard lock(s->mutex);
    s->participants.erase(s->participants.find(tid));
    s->touch();
  }
};
thread_local Participation participation;

// With the state's mutex held.
void takePartIn(const std::shared_ptr<VirtualClockState>& s) {
  if (participation.state.lock() == s) return;
  participation.state = s;
  s->participants.insert(participation.tid);
}

// With `lock` on the state's mutex. A thread standing aside takes part while it waits here, or
// its wake-up would count as every participant's.
void sleepOn(VirtualClockState& s, std::unique_lock<std::mutex>& lock,
             VirtualClockState::Sleeper& me) {
  if (participation.aside) s.participants.insert(me.tid);
  s.sleep(lock, me);
  if (!participation.aside) return;
  s.participants.erase(s.participants.find(me.tid));
  s.touch();
}

// With the state's mutex held: this thread stands aside from the clock, or takes part again.
void standAside(VirtualClockState& s, bool aside) {
  if (aside)
    s.participants.erase(s.participants.find(participation.tid));
  else
    s.participants.insert(participation.tid);
  participation.aside = aside;
  s.touch();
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
  VirtualClockState::Sleeper me{at, nullptr, participation.tid};
  sleepOn(*s, lock, me);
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

WaitClockAside::WaitClockAside() {
  const auto s = virtualState();
  if (!s || participation.aside || participation.state.lock() != s) return;
  const std::lock_guard lock(s->mutex);
  standAside(*s, true);
  state_ = s;
}

WaitClockAside::~WaitClockAside() {
  if (!state_) return;
  const std::lock_guard lock(state_->mutex);
  standAside(*state_, false);
}

WaitClockRejoin::WaitClockRejoin() {
  const auto s = virtualState();
  if (!s || !participation.aside || participation.state.lock() != s) return;
  const std::lock_guard lock(s->mutex);
  standAside(*s, false);
  state_ = s;
}

WaitClockRejoin::~WaitClockRejoin() {
  if (!state_) return;
  const std::lock_guard lock(state_->mutex);
  standAside(*state_, true);
}

// The waiter registers under its own mutex before letting go of it, so a notification made
// under that mutex always finds it.
bool WaitCondition::waitOnce(std::unique_lock<std::mutex>& lock, WaitClock::time_point at) {
  const auto s = virtualState();
  if (!s) return real_.wait_until(lock, at) == std::cv_status::no_timeout;
  std::unique_lock clockLock(s->mutex);
  takePartIn(s);
  VirtualClockState::Sleeper me{at, this, participation.tid};
  lock.unlock();
  sleepOn(*s, clockLock, me);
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
