// SPDX-License-Identifier: Apache-2.0
#include "Session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <optional>
#include <thread>

#include "Exchange.h"
#include "ThreadHandOff.h"
#include "WaitClock.h"

void Session::run(const std::function<void()>& work) {
  running_ = true;
  QEventLoop loop;
  ThreadHandOff toLoop;
  std::atomic<bool> ended{false};
  // On virtual time the clock stands still from the work's end until this thread takes part
  // again, as it did before the work began.
  std::optional<WaitClockHold> handedBack;
  std::thread worker = StartClockThread([&] {
    work();
    handedBack.emplace();
    ended = true;
    // Heard by the loop through the hand-off, also when it has not started yet.
    toLoop.post([&loop] { loop.quit(); });
  });
  while (!ExchangeBusy(port_) && !ended)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  {
    // The loop waits for the worker, not on the clock: its time is the worker's.
    const WaitClockAside waitingForWorker;
    loop.exec();
  }
  worker.join();
  running_ = false;
}

void Session::onUiThread(const std::function<void()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    fn();
  else
    ThreadHandOff::toApplication()->call(fn);
}
