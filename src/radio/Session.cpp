// SPDX-License-Identifier: Apache-2.0
#include "Session.h"

#include <QEventLoop>
#include <QThread>
#include <memory>

#include "Exchange.h"

void Session::run(const std::function<void()>& work) {
  running_ = true;
  QEventLoop loop;
  std::unique_ptr<QThread> worker(QThread::create(work));
  worker->setObjectName("Session worker");
  // Emitted on the worker as it ends; the loop hears it through its own event queue.
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                   Qt::QueuedConnection);
  worker->start();
  // No window event runs before the work holds the port (or has ended): none can take the
  // port ahead of it.
  while (!ExchangeBusy(port_) && !worker->isFinished()) QThread::usleep(100);
  loop.exec();
  worker->wait();
  running_ = false;
}
