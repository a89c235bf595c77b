// SPDX-License-Identifier: Apache-2.0
// The simulated line's timing: character times by format and rate, answers after the input has
// arrived and the radio's processing delay, output queued behind output.
#include <gtest/gtest.h>

#include "LinePacer.h"
#include "TestLine.h"

namespace {
using std::chrono::microseconds;
using Clock = LinePacer::Clock;
}  // namespace

TEST(LinePacer, ACharacterIsItsStartDataParityAndStopBitsAtTheRate) {
  const struct {
    LineSettings line;
    int64_t nanoseconds;
  } rows[] = {
      {Line(9600), 1'041'666},                              // 10 bits
      {Line(115200), 86'805},                               // 10 bits
      {Line(9600, 7, EVENPARITY, TWOSTOPBITS), 1'145'833},  // 11 bits
      {Line(1200, 7, NOPARITY, ONESTOPBIT), 7'500'000},     // 9 bits
      {Line(0), 10'000'000'000},                            // no rate: no division by zero
  };
  for (const auto& r : rows)
    EXPECT_EQ(CharacterTime(r.line).count(), r.nanoseconds) << r.line.baudRate;
}

TEST(LinePacer, AnAnswerStartsAfterTheInputArrivedAndTheDelayAndQueuesBehindEarlierOutput) {
  const auto ch = CharacterTime(Line(9600));
  const auto delay = microseconds(500);
  LinePacer line(delay);
  const Clock::time_point t0 = Clock::now();
  EXPECT_FALSE(line.nextDue());

  // "wb?" written, then its CR 1 ms later: the CR waits for the line to carry "wb?" first.
  line.received(3, Line(9600), t0);
  line.send("wb?", Line(9600), t0);
  const auto echoFrom = t0 + 3 * ch + delay;
  EXPECT_EQ(line.nextDue(), echoFrom + ch);
  line.received(1, Line(9600), t0 + microseconds(1000));
  line.send("\r00\r>", Line(9600), t0 + microseconds(1000));

  EXPECT_TRUE(line.due(echoFrom).empty()) << "the first byte is still on the wire";
  auto first = line.due(echoFrom + 2 * ch);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].bytes, "wb");
  // The answer to the CR starts once the CR has arrived and the radio has thought, which is
  // after the echo has gone out: it follows the echo without a gap.
  const auto echoEnd = echoFrom + 3 * ch;
  const auto crArrived = t0 + 4 * ch;
  const auto start = std::max(echoEnd, crArrived + delay);
  EXPECT_EQ(line.due(start).at(0).bytes, "?");
  EXPECT_EQ(line.nextDue(), start + ch);
  EXPECT_EQ(line.due(start + 5 * ch).at(0).bytes, "\r00\r>");
  EXPECT_TRUE(line.idle());

  // Output of its own (a test stream) starts at once on an idle line, one chunk per setting.
  const Clock::time_point later = start + std::chrono::seconds(1);
  line.send("0", Line(9600), later);
  line.send("1", Line(19200), later);
  const auto chunks = line.due(later + std::chrono::seconds(1));
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].bytes, "0");
  EXPECT_EQ(chunks[1].sentAt.baudRate, 19200u);
}
