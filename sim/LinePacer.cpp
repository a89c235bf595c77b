// SPDX-License-Identifier: Apache-2.0
#include "LinePacer.h"

#include <algorithm>

// Each character costs a start bit, the data bits, one parity bit unless NOPARITY, and two stop
// bits only for TWOSTOPBITS (any other value counts one); at 8-N-1 and 9600 that is 10 bits, 10 *
// 1'000'000'000 / 9600 = 1'041'666 ns after integer truncation.
std::chrono::nanoseconds CharacterTime(const LineSettings& settings) {
  const int stopBits = settings.stopBits == TWOSTOPBITS ? 2 : 1;
  const int bits = 1 + settings.dataBits + (settings.parity == NOPARITY ? 0 : 1) + stopBits;
  // A zero rate is raised to 1 so the division below cannot divide by zero.
  const uint32_t rate = std::max<uint32_t>(settings.baudRate, 1);
  return std::chrono::nanoseconds(static_cast<int64_t>(bits) * 1'000'000'000 / rate);
}

void LinePacer::received(std::size_t count, const LineSettings& at, Clock::time_point now) {
  // Input queues behind earlier input still in flight, so two writes of 5 bytes close together
  // arrive 10 character times after the first began.
  const auto arrived = std::max(now, inputFree_) + CharacterTime(at) * static_cast<int64_t>(count);
  inputFree_ = arrived;
  answerFrom_ = arrived + delay_;
}

void LinePacer::send(const std::string& bytes, const LineSettings& sentAt, Clock::time_point now) {
  const auto character = CharacterTime(sentAt);
  // The radio's output starts no sooner than its processing delay allows and behind its own bytes
  // still queued.
  Clock::time_point at = std::max({now, answerFrom_, outputFree_});
  for (char c : bytes) {
    // A byte is due when its last bit arrives, so even the first waits one full character time.
    at += character;
    queue_.push_back({at, c, sentAt});
  }
  outputFree_ = at;
}

std::vector<LinePacer::Chunk> LinePacer::due(Clock::time_point now) {
  std::vector<Chunk> chunks;
  while (!queue_.empty() && queue_.front().due <= now) {
    const Byte& b = queue_.front();
    // A new chunk begins whenever the line settings change, so the reader gets each run of bytes
    // with the settings it was sent at.
    if (chunks.empty() || !(chunks.back().sentAt == b.sentAt)) chunks.push_back({{}, b.sentAt});
    chunks.back().bytes += b.c;
    queue_.pop_front();
  }
  return chunks;
}

std::optional<LinePacer::Clock::time_point> LinePacer::nextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().due;
}
