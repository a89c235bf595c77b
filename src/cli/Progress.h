// SPDX-License-Identifier: Apache-2.0
#pragma once
// Progress on stderr only, so stdout stays the result. On a terminal each radio has a live
// line of its own (port, step, n of m), redrawn in place; otherwise every step is a plain line.
// Callable from the radios' threads.
#include <QString>
#include <mutex>
#include <vector>

class Progress {
 public:
  explicit Progress(bool live);
  // The radio's current step ("reading 3 of 10").
  void step(const QString& port, const QString& text);
  // A line that stays (a warning, a radio's end), printed above the live lines.
  void note(const QString& port, const QString& text);
  // The live lines are gone; what follows starts on a clean line.
  void finish();

 private:
  void clearLive();
  void drawLive();
  std::mutex mutex_;
  bool live_;
  std::vector<std::pair<QString, QString>> lines_;  // port, its last step
  int drawn_ = 0;
};
