// SPDX-License-Identifier: Apache-2.0
#pragma once
// The terminal's display thread: the only reader of the receive ring while the terminal page
// is open. It turns the bytes into memo updates (TerminalScreen) and leaves them in a mailbox
// for the user-interface thread, merging into what is still waiting there, so the memo is
// updated in runs and in arrival order however fast the bytes come.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "TerminalScreen.h"

class ReceiveRing;

class TerminalDisplay {
 public:
  // Called on the display thread when an update waits in a mailbox that was empty; the
  // receiver takes it with takeBatch() on its own thread.
  TerminalDisplay(ReceiveRing& ring, std::function<void()> updateWaiting);
  ~TerminalDisplay();

  // Starts the thread (the receive ring is emptied first); false when it cannot be created.
  bool start();
  // TerminalStop: the thread ends after the bytes it holds (within a few milliseconds, even
  // while bytes keep arriving) and hands over what it has. Returns when it has ended.
  void stop();
  bool running() const { return thread_.joinable(); }

  ScreenBatch takeBatch();
  void setOptions(const ScreenOptions& options);
  // Clear Screen: what waits is dropped, the memo starts again at line 0.
  void clearScreen();
  // The memo was edited (typing with Echo, paste): its last line is `line` with `length`
  // characters.
  void resync(int line, int length);

  // Mailbox bound: while this much text waits for the user-interface thread, the display
  // thread stops reading the ring (which then counts what it cannot hold).
  static constexpr int kMailboxLimit = 1 << 20;
  // How long received bytes may wait before they are handed over while the ring never runs
  // empty, and how long the thread sleeps on an empty ring.
  static constexpr std::chrono::milliseconds kHandOver{20};
  static constexpr std::chrono::milliseconds kIdlePoll{10};

 private:
  void run();
  void hand(ScreenBatch batch);
  void takeRequests();
  bool mailboxFull();

  ReceiveRing& ring_;  // the port's receive ring
  std::function<void()> updateWaiting_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  TerminalScreen screen_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  ScreenBatch mailbox_;
  ScreenOptions options_;
  bool clearRequested_ = false;
  int resyncLine_ = -1;
  int resyncLength_ = 0;
};
