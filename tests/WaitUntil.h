// SPDX-License-Identifier: Apache-2.0
#pragma once
// Waiting in a test while the event loop runs: the ports' reports, timers and signals from
// other threads arrive only through it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Processes events until the condition holds; false when `ms` went by first.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  return true;
}

inline void ProcessEventsFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
}
