// SPDX-License-Identifier: Apache-2.0
#include "Session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <thread>

#include "Exchange.h"
#include "ThreadHandOff.h"
#include "WaitClock.h"

void Session::run(const std::function<void()>& work) {
  running_ = true;
  QEventLoop loop;
  ThreadHandOff toLoop;
  std::atomic<bool> ended{false};
  std::thread worker = StartClockThread([&] {
    work();
    ended = true;
    // Heard by the loop through the hand-off, also when it has not started yet.
    toLoop.post([&loop] { loop.quit(); });
  });
  while (!ExchangeBusy(port_) && !ended)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  loop.exec();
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
