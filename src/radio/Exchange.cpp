#include "Exchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace {
int exchangeDepth = 0;
int waitDepth = 0;
constexpr qint64 kNapMs = 5;
}  // namespace

ExchangeScope::ExchangeScope() {
  // Nested in a running exchange is fine when called by that exchange itself; from inside one
  // of its waits it is an event handler cutting in.
  if (exchangeDepth > 0 && waitDepth > 0) return;
  ++exchangeDepth;
  held_ = true;
}

ExchangeScope::~ExchangeScope() {
  if (held_) --exchangeDepth;
}

bool ExchangeBusy() { return exchangeDepth > 0; }

WaitScope::WaitScope() { ++waitDepth; }
WaitScope::~WaitScope() { --waitDepth; }

bool Pause(int ms, const std::function<bool()>& cancelled) {
  const WaitScope waiting;
  QElapsedTimer clock;
  clock.start();
  for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
    QCoreApplication::processEvents();
    if (cancelled && cancelled()) return false;
    QThread::msleep(static_cast<unsigned long>(std::min(kNapMs, left)));
  }
  QCoreApplication::processEvents();
  return !(cancelled && cancelled());
}
