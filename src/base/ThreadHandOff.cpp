// SPDX-License-Identifier: Apache-2.0
#include "ThreadHandOff.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <stdexcept>

ThreadHandOff::ThreadHandOff(QObject* parent)
    : QObject(parent), eventFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (eventFd_ < 0) throw std::runtime_error("no eventfd for a thread hand-off");
  notifier_ = new QSocketNotifier(QSocketNotifier::Read, this);
  notifier_->setSocket(eventFd_);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { runQueued(); });
  // A thread without an event loop (a std::thread making a port's worker) cannot watch it: the
  // notifier is switched on where this object is moved to.
  if (QThread::currentThread()->eventDispatcher()) notifier_->setEnabled(true);
}

ThreadHandOff* ThreadHandOff::toApplication() {
  static ThreadHandOff* const handOff = [] {
    auto* h = new ThreadHandOff;
    QThread* ui = QCoreApplication::instance()->thread();
    if (h->thread() != ui) h->moveToThread(ui);
    return h;
  }();
  return handOff;
}

namespace {
void makeApplicationHandOff() { ThreadHandOff::toApplication(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(makeApplicationHandOff)

bool ThreadHandOff::event(QEvent* e) {
  // Sent on the old thread before the move: the switch-on waits for the new thread's loop.
  if (e->type() == QEvent::ThreadChange && !notifier_->isEnabled())
    QMetaObject::invokeMethod(notifier_, "setEnabled", Qt::QueuedConnection, Q_ARG(bool, true));
  return QObject::event(e);
}

ThreadHandOff::~ThreadHandOff() {
  {
    const std::lock_guard lock(mutex_);
    queue_.clear();
  }
  delete notifier_;
  close(eventFd_);
}

// Under the lock.
void ThreadHandOff::wake() {
  if (wakePending_) return;  // the receiving thread has yet to look: it takes this too
  wakePending_ = true;
  const uint64_t one = 1;
  // The counter cannot overflow: it is read back to 0 at each look.
  [[maybe_unused]] const ssize_t written = write(eventFd_, &one, sizeof one);
}

void ThreadHandOff::post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
  wake();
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

// The queue is taken one piece of work at a time. While more waits, the descriptor is woken
// again: a piece of work that runs a nested event loop (a wait on the user-interface thread)
// lets the later ones run in it, in order, as Qt's own queued calls would. The queue is looked
// at once more after the last piece, so joined() orders what the work did.
void ThreadHandOff::runQueued() {
  {
    const std::lock_guard lock(mutex_);
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = read(eventFd_, &count, sizeof count);
    wakePending_ = false;
  }
  for (;;) {
    std::function<void()> work;
    {
      const std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
      if (!queue_.empty()) wake();
    }
    work();
  }
}
