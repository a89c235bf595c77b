// SPDX-License-Identifier: Apache-2.0
#pragma once
// One exchange with the radio at a time on each port, and the waits between its steps.
//
// Every wait of an exchange on the user-interface thread runs window events, so a timer, a
// click or a restart can fire in the middle of one. An exchange on the same port started from
// inside such a wait, or from another thread, is refused: the wire never carries two
// interleaved exchanges. An operation made of several exchanges (a read-out, an apply pass, a
// wake-up) holds the port for its whole length; its own exchanges nest in it. Exchanges on
// different ports do not hinder each other.
#include <functional>
#include <optional>

#include "CommPort.h"

class ExchangeScope {
 public:
  explicit ExchangeScope(CommPort& port);
  // Waits up to waitMs for another thread's exchange on the port to end (a write held by CTS
  // ends within the write time-out). Refused at once when this thread's own exchange holds the
  // port: the caller is an event handler run inside one of its waits.
  ExchangeScope(CommPort& port, int waitMs);
  ~ExchangeScope();
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;
  // False when another exchange on the port waits for its reply: the caller must not touch
  // the line.
  bool held() const { return held_; }

 private:
  enum class Attempt { Taken, RefusedHere, HeldElsewhere };
  Attempt take();
  const CommPort* port_;
  bool held_ = false;
  // Keeps the port's device in place for the exchange (a close from elsewhere waits for it).
  std::optional<CommPort::Use> use_;
};

// Whether an exchange or an operation holds the port.
bool ExchangeBusy(const CommPort& port);

// Marks a wait on the port that may run window events (a reply read, a pause).
class WaitScope {
 public:
  explicit WaitScope(CommPort& port);
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  const CommPort* port_;
};

// Waits `ms`, no shorter than asked; on the user-interface thread window events run meanwhile,
// so the windows paint and buttons answer. Returns false as soon as `cancelled` says so
// (checked every few milliseconds).
bool Pause(CommPort& port, int ms, const std::function<bool()>& cancelled = {});
