// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's one timer. Each user sets interval, handler and enable, in that order; the
// tag is a scratch value of whoever holds the timer.
#include <QTimer>
#include <functional>

class SystemTimerType : public QObject {
 public:
  explicit SystemTimerType(QObject* parent = nullptr);
  void setInterval(int ms) { timer_.setInterval(ms); }
  int interval() const { return timer_.interval(); }
  void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  void setEnabled(bool on);
  bool enabled() const { return timer_.isActive(); }
  long tag = 0;

 private:
  QTimer timer_;
  std::function<void()> handler_;
};
