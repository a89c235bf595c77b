// SPDX-License-Identifier: Apache-2.0
#pragma once
// Work handed from any thread to the thread this object lives on. The work itself goes through a
// queue under a mutex of ours, and the receiving thread is woken through an eventfd its event
// loop watches (a QSocketNotifier): nothing crosses threads through Qt's own event queues. So
// each hand-off is ordered by that mutex and that descriptor, which the thread checker sees;
// Qt is not built for the checker, and work or events carried through its queues would show as
// races.
#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

class QSocketNotifier;

class ThreadHandOff : public QObject {
 public:
  // Made on any thread, then moved (with its parent, say) to the thread that is to run the work
  // before that thread's loop starts.
  explicit ThreadHandOff(QObject* parent = nullptr);
  ~ThreadHandOff() override;

  // The hand-off to the application's (user-interface) thread, for the whole process: made
  // there as the application starts, or on first use.
  static ThreadHandOff* toApplication();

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
  bool event(QEvent* e) override;

 private:
  void wake();
  void runQueued();

  int eventFd_;
  QSocketNotifier* notifier_;  // a child: it moves with this object
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool wakePending_ = false;  // the descriptor holds a wake-up the receiver has not taken
};
