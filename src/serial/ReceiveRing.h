// SPDX-License-Identifier: Apache-2.0
#pragma once
// The receive ring: 65536 bytes filled by the port's receive thread and emptied by one reader
// at a time. Single producer, single consumer; the two indexes are atomics, so no lock exists.
//
// Bound and overflow policy: the ring holds at most 65535 pending bytes (equal indexes mean
// empty). When it is full the writer refuses the byte and counts it instead of overwriting the
// oldest pending data, which would hand the reader a corrupted reply.
#include <atomic>
#include <cstddef>
#include <cstdint>

class ReceiveRing {
 public:
  static constexpr uint32_t kSize = 65536;

  // Producer side (the receive thread).
  bool push(uint8_t byte);  // false when full; the byte is dropped and counted
  std::size_t push(const uint8_t* bytes, std::size_t count);
  uint64_t droppedBytes() const { return dropped_.load(std::memory_order_relaxed); }

  // Consumer side.
  bool empty() const;
  std::size_t pending() const;
  uint8_t front() const;  // the byte at the read index; only when not empty
  void advanceRead();     // AdvanceReadIndex
  // Discards everything pending. Done from the consumer side by moving the read index up to the
  // write index, so it is safe while the receive thread keeps writing.
  void reset();

  uint32_t readIndex() const { return read_.load(std::memory_order_acquire); }
  uint32_t writeIndex() const { return write_.load(std::memory_order_acquire); }

  // Set 0 before each read of the port and 1 when the port's input has been drained.
  std::atomic<int> idle{0};

 private:
  static uint32_t next(uint32_t index) { return index == kSize - 1 ? 0 : index + 1; }
  uint8_t bytes_[kSize] = {};
  std::atomic<uint32_t> write_{0};
  std::atomic<uint32_t> read_{0};
  std::atomic<uint64_t> dropped_{0};
};

// The receive ring of the current port (every other port object has its own).
extern ReceiveRing ReceiveBuffer;
