#pragma once
// One exchange with the radio at a time, and the waits between its steps.
//
// Every wait of an exchange runs window events, so a timer, a click or a restart can fire in
// the middle of one. An exchange started from inside such a wait is refused: the wire never
// carries two interleaved exchanges. An operation made of several exchanges (a read-out, an
// apply pass, a wake-up) holds the line for its whole length; its own exchanges nest in it.
#include <functional>

class ExchangeScope {
 public:
  ExchangeScope();
  ~ExchangeScope();
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;
  // False when another exchange waits for its reply: the caller must not touch the line.
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

// Whether an exchange or an operation holds the line.
bool ExchangeBusy();

// Marks a wait that runs window events (a reply read, a pause).
class WaitScope {
 public:
  WaitScope();
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

// Waits `ms` with window events running, so the windows paint and buttons answer; no shorter
// than asked. Returns false as soon as `cancelled` says so (checked every few milliseconds).
bool Pause(int ms, const std::function<bool()>& cancelled = {});
