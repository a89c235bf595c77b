// SPDX-License-Identifier: Apache-2.0
#include "Exchange.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "CommPort.h"
#include "WaitClock.h"

namespace {
constexpr auto kNap = std::chrono::milliseconds(5);

// Who holds a port's line, and how many waits run on it. Kept only while either is not zero.
struct LineUse {
  std::thread::id holder;
  int exchanges = 0;
  int waits = 0;
};
std::mutex useMutex;
std::map<const CommPort*, LineUse> uses;

void forget(std::map<const CommPort*, LineUse>::iterator it) {
  if (it->second.exchanges == 0 && it->second.waits == 0) uses.erase(it);
}

bool onUiThread() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

// Nested in a running exchange is fine when called by that exchange itself; from inside one of
// its waits it is an event handler cutting in, and from another thread it is a second user of
// the port.
ExchangeScope::Attempt ExchangeScope::take() {
  const std::lock_guard lock(useMutex);
  LineUse& use = uses[port_];
  const bool ownThread = use.holder == std::this_thread::get_id();
  if (use.exchanges > 0 && (use.waits > 0 || !ownThread))
    return ownThread ? Attempt::RefusedHere : Attempt::HeldElsewhere;
  use.holder = std::this_thread::get_id();
  ++use.exchanges;
  held_ = true;
  return Attempt::Taken;
}

ExchangeScope::ExchangeScope(CommPort& port) : port_(&port) {
  if (take() == Attempt::Taken) use_.emplace(port);
}

ExchangeScope::ExchangeScope(CommPort& port, int waitMs) : port_(&port) {
  const auto until = WaitClock::now() + std::chrono::milliseconds(waitMs);
  while (take() == Attempt::HeldElsewhere && WaitClock::now() < until)
    WaitClock::sleepFor(std::chrono::milliseconds(1));
  if (held_) use_.emplace(port);
}

ExchangeScope::~ExchangeScope() {
  use_.reset();
  const std::lock_guard lock(useMutex);
  auto it = uses.find(port_);
  if (it == uses.end()) return;
  if (held_) --it->second.exchanges;
  forget(it);
}

bool ExchangeBusy(const CommPort& port) {
  const std::lock_guard lock(useMutex);
  auto it = uses.find(&port);
  return it != uses.end() && it->second.exchanges > 0;
}

WaitScope::WaitScope(CommPort& port) : port_(&port) {
  const std::lock_guard lock(useMutex);
  ++uses[port_].waits;
}

WaitScope::~WaitScope() {
  const std::lock_guard lock(useMutex);
  auto it = uses.find(port_);
  --it->second.waits;
  forget(it);
}

bool Pause(CommPort& port, int ms, const std::function<bool()>& cancelled) {
  const WaitScope waiting(port);
  const bool ui = onUiThread();
  // Nothing to look at while it waits: one sleep, one wake-up (an idle station probes many
  // ports this way).
  if (!ui && !cancelled) {
    if (ms > 0) WaitClock::sleepFor(std::chrono::milliseconds(ms));
    return true;
  }
  const auto until = WaitClock::now() + std::chrono::milliseconds(ms);
  for (auto now = WaitClock::now(); now < until; now = WaitClock::now()) {
    if (ui) QCoreApplication::processEvents();
    if (cancelled && cancelled()) return false;
    WaitClock::sleepUntil(std::min(until, now + kNap));
  }
  if (ui) QCoreApplication::processEvents();
  return !(cancelled && cancelled());
}
