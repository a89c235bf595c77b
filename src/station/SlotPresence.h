// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether the radio a slot works on is still there, from every sign the slot gets: its adapter
// unplugged, a modem line falling as the port's line reports give it (so a pull and a plug
// between two looks still counts), an exchange the radio left unanswered. The first sign makes
// the radio gone for the rest of the unit and cuts the port's waits at once, so the unit's work
// ends at its next step instead of sending what remains to nobody.
#include <QString>
#include <mutex>

#include "LineEvents.h"

class CommPort;

// What a line report says of the radio behind the port: why it is gone, or empty. DSR going
// off is the cable or the power. CTS and DCD going off are left out while `ownLineMoves`: the
// read-out drops RTS to see whether CTS follows, and makes a REMOTE a BASE for that and back,
// which moves DCD. DCD going off while DSR or CTS stay on is the partner radio's link.
QString LineDropOf(unsigned mask, const ModemLines& lines, bool ownLineMoves);

class SlotPresence {
 public:
  // Work on a radio begins on `port` (nullptr: none any more): the radio is there. Callable
  // from any thread, as is everything below.
  void watch(CommPort* port);
  // A line report of the watched port; the first reading after the port opened is no change.
  void lineEvent(unsigned mask, const ModemLines& lines, bool initial);
  // The read-out (with its CTS check) or the search runs: CTS or DCD going off is no sign then.
  void setOwnLineMoves(bool on);
  // An exchange brought no reply after all its tries.
  void unanswered();
  void unplugged();
  // Why the radio is taken to be gone; empty while it is there.
  QString gone() const;

 private:
  void markGone(const QString& why);

  mutable std::mutex mutex_;
  CommPort* port_ = nullptr;
  QString gone_;
  bool ownLineMoves_ = true;
};
