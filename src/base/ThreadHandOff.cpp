// SPDX-License-Identifier: Apache-2.0
#include "ThreadHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <condition_variable>
#include <memory>

ThreadHandOff::ThreadHandOff(QObject* parent) : QObject(parent), spare_(new QEvent(QEvent::User)) {}

ThreadHandOff::~ThreadHandOff() {
  const std::lock_guard lock(mutex_);
  queue_.clear();
  delete spare_;
}

QEvent* ThreadHandOff::takeWake() {
  QEvent* wake = spare_ ? spare_ : new QEvent(QEvent::User);
  spare_ = nullptr;
  return wake;
}

void ThreadHandOff::post(std::function<void()> work) {
  QEvent* wake = nullptr;
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (wakePosted_) return;  // the receiving thread has yet to look: it takes this too
    wakePosted_ = true;
    wake = takeWake();
  }
  wakes_.fetch_add(1, std::memory_order_release);
  QCoreApplication::postEvent(this, wake);
}

void ThreadHandOff::call(const std::function<void()>& work) {
  if (QThread::currentThread() == thread()) return work();
  struct Done {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
  };
  auto done = std::make_shared<Done>();
  post([&work, done] {
    work();
    const std::lock_guard lock(done->mutex);
    done->done = true;
    done->finished.notify_one();
  });
  std::unique_lock lock(done->mutex);
  done->finished.wait(lock, [&] { return done->done; });
}

void ThreadHandOff::joined() { const std::lock_guard lock(mutex_); }

// The queue is taken one piece of work at a time. While more waits, one more wake-up is in
// flight: a piece of work that runs a nested event loop (a wait on the user-interface thread)
// lets the later ones run in it, in order, as Qt's own queued calls would. The queue is looked
// at once more after the last piece, so joined() orders what the work did. The wake-up itself
// is not looked at.
void ThreadHandOff::customEvent(QEvent*) {
  wakes_.load(std::memory_order_acquire);
  {
    const std::lock_guard lock(mutex_);
    wakePosted_ = false;  // this one has arrived
    if (!spare_) spare_ = new QEvent(QEvent::User);
  }
  for (;;) {
    std::function<void()> work;
    QEvent* wake = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
      if (!queue_.empty() && !wakePosted_) {
        wakePosted_ = true;
        wake = takeWake();
        spare_ = new QEvent(QEvent::User);  // made here, on the receiving thread
      }
    }
    if (wake) {
      wakes_.fetch_add(1, std::memory_order_release);
      QCoreApplication::postEvent(this, wake);
    }
    work();
  }
}
