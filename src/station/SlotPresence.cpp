// SPDX-License-Identifier: Apache-2.0
#include "SlotPresence.h"

#include "CommPort.h"

QString LineDropOf(unsigned mask, const ModemLines& lines, bool ownLineMoves) {
  // The checks run in this order, so a report where DSR and CTS both fell gives "DSR went off".
  if ((mask & EV_DSR) && !lines.dsr) return "DSR went off";
  if ((mask & EV_CTS) && !lines.cts && !ownLineMoves) return "CTS went off";
  if ((mask & EV_RLSD) && !lines.dcd && !lines.dsr && !lines.cts && !ownLineMoves)
    return "DCD went off";
  return {};
}

void SlotPresence::watch(CommPort* port) {
  const std::lock_guard lock(mutex_);
  port_ = port;
  // A new watch forgets the last reason, and CTS and DCD are ignored until setOwnLineMoves(false).
  gone_.clear();
  ownLineMoves_ = true;
}

void SlotPresence::lineEvent(unsigned mask, const ModemLines& lines, bool initial) {
  if (initial) return;
  bool ownLineMoves = true;
  {
    const std::lock_guard lock(mutex_);
    // Copied under the lock and released before markGone, which takes the same non-recursive mutex
    // itself.
    ownLineMoves = ownLineMoves_;
  }
  const QString why = LineDropOf(mask, lines, ownLineMoves);
  if (!why.isEmpty()) markGone(why);
}

void SlotPresence::setOwnLineMoves(bool on) {
  const std::lock_guard lock(mutex_);
  ownLineMoves_ = on;
}

void SlotPresence::unanswered() { markGone("no reply"); }

void SlotPresence::unplugged() { markGone("adapter unplugged"); }

QString SlotPresence::gone() const {
  const std::lock_guard lock(mutex_);
  return gone_;
}

// Under the lock, so the port cannot end between the look and the cancel.
void SlotPresence::markGone(const QString& why) {
  const std::lock_guard lock(mutex_);
  // The first reason stays; later signs neither replace it nor cancel reads again.
  if (!gone_.isEmpty()) return;
  gone_ = why;
  // With no port watched, the reason is still kept for gone().
  if (port_) port_->cancelReads();
}
