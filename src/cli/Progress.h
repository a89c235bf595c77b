#pragma once
// Progress on stderr only, so stdout stays the result: on a terminal one live line per radio,
// otherwise plain lines.
#include <QString>

class Progress {
 public:
  explicit Progress(bool live);
  // The radio's current step ("reading 3 of 11").
  void step(const QString& port, const QString& text);
  // A line that stays (a warning, a radio's end).
  void note(const QString& port, const QString& text);

 private:
  void endLive();
  bool live_;
  bool lineOpen_ = false;
};
