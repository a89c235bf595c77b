// SPDX-License-Identifier: Apache-2.0
#pragma once
// A station's live block on a terminal: one status line per slot (its name, state and step),
// each redrawn in place when it changes, under the lines that stay (the units' PASS and FAIL
// lines). It only composes the terminal's bytes; the caller writes them, so a test can read
// them as the terminal would get them.
//
// The cursor rests at the start of the line under the block. A line is cut to the terminal's
// width, so that none wraps and the cursor moves stay right.
#include <QString>
#include <string>
#include <utility>
#include <vector>

class SlotLines {
 public:
  // `width`: the terminal's columns; 0 cuts nothing.
  explicit SlotLines(int width = 0) : width_(width) {}

  // The slot's line is now `text`: redrawn in place, or added under the others for a new slot.
  std::string set(const QString& slot, const QString& text);
  // A line that stays, written above the block, which is drawn again under it.
  std::string above(const QString& line);
  // The block taken off the screen (before other output, or at the end).
  std::string clear();
  // The block drawn again after clear().
  std::string draw();

 private:
  std::string fitted(const QString& text) const;
  std::vector<std::pair<QString, QString>> lines_;  // slot, its line
  int drawn_ = 0;                                   // lines of the block on the screen
  int width_;
};
