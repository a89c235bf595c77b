// SPDX-License-Identifier: Apache-2.0
#pragma once
// The timing of the serial line between the program and the simulated radio. Each character
// takes its time on the wire: a start bit, the data bits, a parity bit when there is one and
// the stop bits, at the rate. The radio answers what it received only once the last of it has
// arrived and its processing delay has passed, and what it sends queues behind what is still
// on its way. Plain bookkeeping on times given by the caller: the radio's adapters deliver what
// is due (SimRadioPeer from a thread of its own, radiosim from its poll loop).
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "LineSettings.h"
#include "WaitClock.h"

// The time one character takes at these settings.
std::chrono::nanoseconds CharacterTime(const LineSettings& settings);

class LinePacer {
 public:
  using Clock = WaitClock;
  struct Chunk {
    std::string bytes;
    LineSettings sentAt;
  };

  explicit LinePacer(std::chrono::nanoseconds processingDelay) : delay_(processingDelay) {}

  // The program wrote `count` bytes at `now`: they reach the radio one character time each,
  // after what was still on its way in. The radio's answer starts no sooner than that plus the
  // processing delay.
  void received(std::size_t count, const LineSettings& at, Clock::time_point now);
  // Bytes the radio sends at `now`.
  void send(const std::string& bytes, const LineSettings& sentAt, Clock::time_point now);
  // The bytes whose last bit has arrived by `now`, in order, one chunk per line setting.
  std::vector<Chunk> due(Clock::time_point now);
  // When the next byte is due; nothing when none waits.
  std::optional<Clock::time_point> nextDue() const;
  bool idle() const { return queue_.empty(); }
  // The port was closed: what was still on its way is lost with the line.
  void drop() { queue_.clear(); }

 private:
  struct Byte {
    Clock::time_point due;
    char c;
    LineSettings sentAt;
  };
  std::chrono::nanoseconds delay_;
  Clock::time_point inputFree_{}, answerFrom_{}, outputFree_{};
  std::deque<Byte> queue_;
};
