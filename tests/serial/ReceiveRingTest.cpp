// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "ReceiveRing.h"

namespace {
// Moves both indexes of an empty ring to `position`.
void advanceEmptyRingTo(ReceiveRing& ring, uint32_t position) {
  // Each push is followed at once by advanceRead, which keeps the ring empty while both indexes
  // move on by one.
  for (uint32_t i = 0; i < position; ++i) {
    ring.push(0);
    ring.advanceRead();
  }
}
}  // namespace

TEST(ReceiveRing, IndexesWrapFrom65535ToZero) {
  auto ring = std::make_unique<ReceiveRing>();
  advanceEmptyRingTo(*ring, 65535);
  EXPECT_EQ(ring->writeIndex(), 65535u);
  // This push writes at 65535 and wraps writeIndex to 0, yet pending counts 2, because the
  // distance is taken modulo the ring size.
  ring->push('a');
  EXPECT_EQ(ring->writeIndex(), 0u);
  ring->push('b');
  EXPECT_EQ(ring->pending(), 2u);
  EXPECT_EQ(ring->front(), 'a');
  ring->advanceRead();
  EXPECT_EQ(ring->readIndex(), 0u);
  EXPECT_EQ(ring->front(), 'b');
  ring->advanceRead();
  EXPECT_TRUE(ring->empty());
}

TEST(ReceiveRing, FullRingRefusesAndCountsInsteadOfOverwriting) {
  auto ring = std::make_unique<ReceiveRing>();
  advanceEmptyRingTo(*ring, 1000);  // the bound holds wherever the indexes stand
  // One place stays unused, so a ring of kSize holds kSize - 1 bytes, 65535 here, wherever the
  // indexes start.
  for (uint32_t i = 0; i < ReceiveRing::kSize - 1; ++i)
    ASSERT_TRUE(ring->push(static_cast<uint8_t>(i))) << i;
  EXPECT_EQ(ring->pending(), 65535u);
  EXPECT_FALSE(ring->push(0xEE));
  EXPECT_FALSE(ring->push(0xEF));
  // Refused pushes are counted in droppedBytes and nothing already stored is overwritten.
  EXPECT_EQ(ring->droppedBytes(), 2u);
  // The pending data is intact: oldest first.
  EXPECT_EQ(ring->front(), 0);
  ring->advanceRead();
  EXPECT_TRUE(ring->push(0x42));  // one place is free again
  for (uint32_t i = 1; i < ReceiveRing::kSize - 1; ++i) {
    ASSERT_EQ(ring->front(), static_cast<uint8_t>(i));
    ring->advanceRead();
  }
  EXPECT_EQ(ring->front(), 0x42);
}

TEST(ReceiveRing, ResetDiscardsPendingInput) {
  auto ring = std::make_unique<ReceiveRing>();
  ring->push(1);
  ring->push(2);
  // reset clears `idle` as well as the pending bytes.
  ring->idle = 1;
  ring->reset();
  EXPECT_TRUE(ring->empty());
  EXPECT_EQ(ring->idle.load(), 0);
  ring->push(3);
  EXPECT_EQ(ring->front(), 3);
}

// One producer and one consumer at full speed: every byte arrives once, in order.
TEST(ReceiveRing, ProducerAndConsumerThreadsLoseNothing) {
  auto ring = std::make_unique<ReceiveRing>();
  constexpr uint32_t kBytes = 3'000'000;
  std::thread producer([&] {
    for (uint32_t i = 0; i < kBytes;) {
      // The producer spins until push succeeds while the ring is full; i * 7 cut to a byte differs
      // from one byte to the next, so a single dropped or doubled byte breaks the comparison.
      if (ring->push(static_cast<uint8_t>(i * 7))) ++i;
    }
  });
  uint32_t received = 0;
  bool inOrder = true;
  while (received < kBytes) {
    // The consumer spins while the ring is empty; the order check keeps going after a mismatch, so
    // the loop still drains all three million bytes.
    if (ring->empty()) continue;
    inOrder = inOrder && ring->front() == static_cast<uint8_t>(received * 7);
    ring->advanceRead();
    ++received;
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(ring->empty());
}
