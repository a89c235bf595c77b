// SPDX-License-Identifier: Apache-2.0
#pragma once
// One apply pass: every parameter whose edited value differs from its confirmed value is
// written to the radio in a fixed order, each reply is compared with the argument as text, and
// only a verified write makes the edited value the confirmed one. The regular parameters are
// written as the parameter table codes them; the unit type, the router, the serial protocol and
// the rate have steps of their own. The radio is reached through callbacks, so the pass runs the
// same against the port and against a scripted radio.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RadioConfig.h"
#include "ValueCoding.h"

// How the pass reaches the radio and the PC port.
struct ApplyLink {
  // Exchanges a command and returns the radio's value (empty when nothing usable came).
  std::function<std::string(const std::string& command)> send;
  // Writes bytes as they are, with no CR added and no reply awaited.
  std::function<void(const std::string& bytes)> writeRaw;
  std::function<void(int ms)> pause;
  std::function<void()> emptyReceiveBuffer;
  // The PC port's rate: read, and set when the radio's rate changes.
  std::function<int()> portRate;
  std::function<void(int rate)> setPortRate;
  // The PC port takes the character format of a serial-settings item; the radio changes to
  // it when it leaves configuration mode.
  std::function<void(int item)> setPortFormat;
  // Wakes a radio that has left configuration mode; false when it did not answer.
  std::function<bool()> wake;
  // Asked before each step that reaches the radio (optional): true ends the pass there as a
  // failed one, without the store, so an interrupted pass never reports a step it did not take.
  std::function<bool()> cancelled;
  // Whether the last command sent reached the port whole (optional; taken as yes without it):
  // a cancel can come between the pass's last look and the store's write.
  std::function<bool()> lastWentOut;
};

struct ApplyResult {
  bool failed = false;
  std::set<Field> verified;
  bool defaultsRestored = false;  // "m0" went out: the radio took its factory settings
  bool stored = false;            // "m>" went out: the radio stores and leaves configuration mode
  // The writes that brought no reply in time: they went out, so the radio may have taken them.
  std::vector<std::string> unconfirmed;
};

// The "sd" divisor for a rate on a model; 255 for 1200 bit/s on models 420 and 6350 when the
// radio has the protocol command.
int BaudDivisor(int model, int rate, bool protocolSupported);

// Runs one pass over `s`, updating confirmed values (and the few edited values the pass moves)
// as the radio verifies them. A radio out of configuration mode is woken first; a pass without
// a failure ends with "m>", after which the radio is out of configuration mode again.
ApplyResult RunApplyPass(RadioConfig& s, const ApplyLink& link);
