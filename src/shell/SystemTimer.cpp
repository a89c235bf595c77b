// SPDX-License-Identifier: Apache-2.0
#include "SystemTimer.h"

SystemTimerType::SystemTimerType(QObject* parent) : QObject(parent) {
  // The handler is looked up at each timeout, so replacing it takes effect at the next tick. With
  // no handler set, ticks do nothing.
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (handler_) handler_();
  });
}

void SystemTimerType::setEnabled(bool on) {
  if (on)
    timer_.start();
  else
    timer_.stop();
}
