// SPDX-License-Identifier: Apache-2.0
#pragma once
// A station's live block on a terminal: one status line per slot (its name, state and step),
// each redrawn in place when it changes, above the lines that stay (the units' PASS and FAIL
// lines, the notices), which are written under it as they come. It only composes the
// terminal's bytes; the caller writes them, so a test can read them as the terminal would get
// them.
//
// The cursor rests at the start of the line under the last line that stays. A slot's line is
// cut to the terminal's width, so that none wraps and the cursor moves stay right; the lines
// that stay are counted by the rows they take. The block is redrawn only while it is on the
// screen: when the lines under it would push it off the top, they are moved up in its place
// and the block is drawn again under them, so the newest lines always come under it.
#include <QString>
#include <string>
#include <utility>
#include <vector>

class SlotLines {
 public:
  // `width`, `height`: the terminal's columns and rows; 0 cuts nothing and never moves the
  // block.
  explicit SlotLines(int width = 0, int height = 0) : width_(width), height_(height) {}

  // The slot's line is now `text`: redrawn in place, or added to the block for a new slot.
  std::string set(const QString& slot, const QString& text);
  // A line that stays, written under the block and the lines under it.
  std::string below(const QString& line);
  // What to write before a line that stays which the caller writes itself (on another stream to
  // the same terminal): the block is moved down first if the line would push it off the screen.
  std::string makeRoom(const QString& line);
  // The block taken off the screen, the lines under it moved up in its place (at the end).
  std::string clear();

 private:
  std::string fitted(const QString& text) const;
  int rowsOf(const QString& line) const;
  std::string fromBlockTop() const;
  std::string blockLines() const;
  std::string underLines() const;
  std::vector<std::pair<QString, QString>> lines_;  // slot, its line
  std::vector<QString> under_;  // the lines that stay written under the block since it was drawn
  int drawn_ = 0;               // lines of the block on the screen
  int underRows_ = 0;           // rows the lines under it take
  int width_, height_;
};
