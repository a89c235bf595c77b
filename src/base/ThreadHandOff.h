// SPDX-License-Identifier: Apache-2.0
#pragma once
// Work handed from any thread to the thread this object lives on. The work itself goes through a
// queue under a mutex of ours; Qt only wakes the receiving thread, with an event that carries
// nothing. So each hand-off is ordered by that mutex, which the thread checker sees: Qt's own
// event queue is not built for the checker, and work carried through it would show as a race.
#include <QObject>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class ThreadHandOff : public QObject {
 public:
  explicit ThreadHandOff(QObject* parent = nullptr);
  ~ThreadHandOff() override;

  // Runs `work` on this object's thread, after the work handed over before it. Work still
  // waiting when the object is destroyed is dropped. Callable from any thread.
  void post(std::function<void()> work);
  // Runs `work` on this object's thread and returns when it is done; at once on that thread.
  // The receiving thread must be running its event loop.
  void call(const std::function<void()>& work);
  // Called on another thread once the receiving thread has ended: everything the work it ran
  // did is then ordered before what the caller does next (deleting what that work used).
  void joined();

 protected:
  void customEvent(QEvent* event) override;

 private:
  QEvent* takeWake();  // under the lock
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool wakePosted_ = false;
  // The next wake-up, made on the receiving thread (this object's maker, then each wake-up
  // makes the next): an application's event filter on that thread looks at the event before
  // the queue's lock is taken, and an event the posting thread had made would be its memory.
  QEvent* spare_ = nullptr;
  // Counts the wake-ups posted; the receiving thread reads it first, so that this object's
  // making (on another thread, perhaps) is ordered before the receiver's first look at it.
  std::atomic<unsigned> wakes_{0};
};
