// SPDX-License-Identifier: Apache-2.0
#pragma once
// How received bytes become terminal text: line ends, backspaces (plain and the SEM/SNAP echo),
// the 80-column wrap, hexadecimal lines of 78 columns and the 1000-line cap. Knows no widget:
// its output is a ScreenBatch that the page applies to the memo in one go.
#include <QString>
#include <cstdint>

struct ScreenOptions {
  bool binary = false;
  bool hex = false;
  bool semSnap = false;  // a backspace and the two bytes after it remove one character
};

// One memo update: erase `erase` characters at the end of the current (last) line, append
// `text` there ('\n' starts a new line), then remove `dropLines` lines after the first one.
struct ScreenBatch {
  int erase = 0;
  QString text;
  int dropLines = 0;

  bool empty() const { return erase == 0 && text.isEmpty() && dropLines == 0; }
  // Appends a later batch, so two updates become one with the same result.
  void merge(const ScreenBatch& later);
};

class TerminalScreen {
 public:
  static constexpr int kWrapColumn = 80;
  static constexpr int kHexColumn = 78;
  static constexpr int kLineCap = 1000;
  static constexpr int kLinesDropped = 10;

  // Lines to remove after the first one so that the line index `line` is below the cap again:
  // ten at a time, as many tens as it takes (a paste can put the memo far past the cap).
  static int linesOverCap(int line);

  void put(uint8_t byte, const ScreenOptions& options);
  // Moves the pending text onto the current line (the receive buffer ran empty).
  void flush();
  // The memo update collected so far, pending text included.
  ScreenBatch take();
  // The memo was changed by other means: its last line is `line` and holds `length` characters.
  void resync(int line, int length);

  int terminalLine() const { return line_; }
  int pendingLength() const { return static_cast<int>(pending_.size()); }

 private:
  void endLine();
  void eraseShown();
  int shownLength() const { return lineLength_ + static_cast<int>(pending_.size()); }

  int line_ = 0;        // TerminalLine: the memo line being built
  int lineLength_ = 0;  // characters on that line in the memo (or in batch_ on their way there)
  int skip_ = 0;        // SEM/SNAP: bytes still to drop after a backspace
  QString pending_;
  ScreenBatch batch_;
};

// The memo text of a byte outside Hex Mode: Latin-1, except that CR and LF (Binary Mode) are
// shown as their control pictures, since the memo would take them as line breaks.
QChar ScreenChar(uint8_t byte);
