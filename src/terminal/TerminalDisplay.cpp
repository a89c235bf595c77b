// SPDX-License-Identifier: Apache-2.0
#include "TerminalDisplay.h"

#include <system_error>

#include "ReceiveRing.h"

namespace {
// Bytes taken from the ring between two looks at the stop flag and the clock.
constexpr int kChunk = 4096;
}  // namespace

// The ring is held by reference and must outlive this object. The callback may be empty, and then
// hand() only fills the mailbox.
TerminalDisplay::TerminalDisplay(ReceiveRing& ring, std::function<void()> updateWaiting)
    : ring_(ring), updateWaiting_(std::move(updateWaiting)) {}

// The thread is ended before any member goes, so run() never touches a destroyed screen, mutex or
// mailbox.
TerminalDisplay::~TerminalDisplay() { stop(); }

bool TerminalDisplay::start() {
  // Calling start() again while the thread runs leaves it alone and reports success.
  if (running()) return true;
  // Bytes that came in while no thread read the ring are dropped, and the flag is cleared so that
  // a start after stop() runs again.
  ring_.reset();
  stop_ = false;
  try {
    // When the thread cannot be created, std::thread throws std::system_error and thread_ stays
    // unjoinable, so running() stays false.
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void TerminalDisplay::stop() {
  if (!running()) return;
  {
    std::lock_guard lock(mutex_);
    // The flag is set under the mutex, so a thread between testing its wait predicate and blocking
    // cannot miss the notify.
    stop_ = true;
  }
  wake_.notify_all();
  // This returns only after run() has made its last hand(), so the final update is already in the
  // mailbox.
  thread_.join();
}

ScreenBatch TerminalDisplay::takeBatch() {
  ScreenBatch batch;
  {
    std::lock_guard lock(mutex_);
    // The swap leaves the mailbox empty. The notify wakes a display thread that was waiting for
    // the mailbox to drop below kMailboxLimit.
    std::swap(batch, mailbox_);
  }
  wake_.notify_all();
  return batch;
}

void TerminalDisplay::setOptions(const ScreenOptions& options) {
  std::lock_guard lock(mutex_);
  options_ = options;
}

void TerminalDisplay::clearScreen() {
  std::lock_guard lock(mutex_);
  mailbox_ = ScreenBatch{};
  // screen_ belongs to the display thread, so the clear is only flagged here and done by
  // takeRequests(). Until then hand() drops every batch, and clearing resyncLine_ cancels a resync
  // that the clear supersedes.
  clearRequested_ = true;
  resyncLine_ = -1;
}

void TerminalDisplay::resync(int line, int length) {
  std::lock_guard lock(mutex_);
  // The values are applied at the start of the next pass, and a later call made before then
  // replaces them.
  resyncLine_ = line;
  resyncLength_ = length;
}

void TerminalDisplay::run() {
  auto handedAt = std::chrono::steady_clock::now();
  while (!stop_) {
    takeRequests();
    ScreenOptions options;
    {
      std::lock_guard lock(mutex_);
      // The options are copied so that put() runs without the lock. A change takes effect from the
      // next chunk.
      options = options_;
    }
    // At most kChunk bytes are read per pass, so the stop flag and the clock are checked between
    // chunks even while bytes keep coming.
    for (int n = 0; n < kChunk && !ring_.empty(); ++n) {
      screen_.put(ring_.front(), options);
      ring_.advanceRead();
    }
    const bool drained = ring_.empty();
    const auto now = std::chrono::steady_clock::now();
    // Even if the ring never empties, an update goes out about every 20 ms instead of after each
    // chunk.
    if (drained || now - handedAt >= kHandOver) {
      hand(screen_.take());
      handedAt = now;
    }
    std::unique_lock lock(mutex_);
    // An empty ring, or a user-interface thread that is behind: wait, still answering stop.
    if (drained)
      wake_.wait_for(lock, kIdlePoll, [this] { return stop_.load(); });
    else
      wake_.wait(lock, [this] { return stop_ || mailbox_.text.size() < kMailboxLimit; });
  }
  // After the stop, the text the screen still holds is handed over, so none of it is lost.
  hand(screen_.take());
}

void TerminalDisplay::hand(ScreenBatch batch) {
  // The callback runs only when the mailbox was empty, so a run of merges the receiver has not yet
  // taken causes one call. It is made outside the lock, so it may call takeBatch() without
  // deadlocking on the non-recursive mutex.
  if (batch.empty()) return;
  bool wasEmpty;
  {
    std::lock_guard lock(mutex_);
    // A pending clear means this batch was built from bytes that came before the clear.
    if (clearRequested_) return;  // received before the screen was cleared
    wasEmpty = mailbox_.empty();
    mailbox_.merge(batch);
  }
  if (wasEmpty && updateWaiting_) updateWaiting_();
}

void TerminalDisplay::takeRequests() {
  std::lock_guard lock(mutex_);
  if (clearRequested_) {
    clearRequested_ = false;
    screen_.take();
    screen_.resync(0, 0);
  }
  // A value of -1 marks that no resync is waiting.
  if (resyncLine_ >= 0) {
    screen_.resync(resyncLine_, resyncLength_);
    resyncLine_ = -1;
  }
}
