// SPDX-License-Identifier: Apache-2.0
#include "ReceiveRing.h"

// The one ring the current port writes into; each other port object keeps its own.
ReceiveRing ReceiveBuffer;

bool ReceiveRing::push(uint8_t byte) {
  const uint32_t w = write_.load(std::memory_order_relaxed);
  const uint32_t n = next(w);
  // One slot always stays empty, so the ring is full when the next write index would meet the read
  // index: with read at 0 and write at 65535, next(65535) is 0 and the byte is refused.
  if (n == read_.load(std::memory_order_acquire)) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  bytes_[w] = byte;  // stored before the index moves past it
  write_.store(n, std::memory_order_release);
  return true;
}

std::size_t ReceiveRing::push(const uint8_t* bytes, std::size_t count) {
  std::size_t stored = 0;
  for (std::size_t i = 0; i < count; ++i) stored += push(bytes[i]) ? 1 : 0;
  return stored;
}

bool ReceiveRing::empty() const {
  return read_.load(std::memory_order_relaxed) == write_.load(std::memory_order_acquire);
}

std::size_t ReceiveRing::pending() const {
  const uint32_t w = write_.load(std::memory_order_acquire);
  const uint32_t r = read_.load(std::memory_order_relaxed);
  // Adding kSize before the modulo keeps the count right after the write index wraps: w=2 and
  // r=65534 give (2+65536-65534)%65536 = 4.
  return (w + kSize - r) % kSize;
}

uint8_t ReceiveRing::front() const { return bytes_[read_.load(std::memory_order_relaxed)]; }

void ReceiveRing::advanceRead() {
  const uint32_t r = read_.load(std::memory_order_relaxed);
  read_.store(next(r), std::memory_order_release);
}

void ReceiveRing::reset() {
  // Only the read index moves, so the producer's index is never written from here.
  read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
  idle.store(0);
}
