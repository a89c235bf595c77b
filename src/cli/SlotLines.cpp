// SPDX-License-Identifier: Apache-2.0
#include "SlotLines.h"

#include <QStringList>

namespace {
std::string up(int lines) { return lines > 0 ? "\033[" + std::to_string(lines) + "A" : ""; }
std::string down(int lines) { return lines > 0 ? "\033[" + std::to_string(lines) + "B" : ""; }
constexpr const char* kClearLine = "\r\033[2K";
constexpr const char* kClearBelow = "\r\033[J";

// The characters a line shows: colour sequences and the bell take no room.
int shownLength(const QString& text) {
  int length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !text[i].isLetter()) ++i;
    } else if (text[i] != '\a') {
      ++length;
    }
  }
  return length;
}
}  // namespace

// The last column stays free: a line that fills it leaves some terminals' cursor there.
std::string SlotLines::fitted(const QString& text) const {
  const QString cut = width_ > 1 && text.size() >= width_ ? text.left(width_ - 1) : text;
  return cut.toStdString();
}

// A line longer than the terminal is wide wraps onto more rows.
int SlotLines::rowsOf(const QString& line) const {
  int rows = 0;
  for (const QString& part : line.split('\n')) {
    const int length = shownLength(part);
    rows += width_ > 0 && length > width_ ? (length + width_ - 1) / width_ : 1;
  }
  return rows;
}

// Back to the block's first line, with everything from there down cleared.
std::string SlotLines::fromBlockTop() const {
  return drawn_ + underRows_ > 0 ? up(drawn_ + underRows_) + kClearBelow : std::string();
}

std::string SlotLines::blockLines() const {
  std::string bytes;
  for (const auto& [slot, text] : lines_) bytes += fitted(text) + "\n";
  return bytes;
}

std::string SlotLines::underLines() const {
  std::string bytes;
  for (const QString& line : under_) bytes += line.toStdString() + "\n";
  return bytes;
}

std::string SlotLines::set(const QString& slot, const QString& text) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].first != slot) continue;
    if (lines_[i].second == text) return {};
    lines_[i].second = text;
    if (static_cast<int>(i) >= drawn_) return {};  // not on the screen now
    const int back = drawn_ - static_cast<int>(i) + underRows_;
    return up(back) + kClearLine + fitted(text) + down(back) + "\r";
  }
  lines_.emplace_back(slot, text);
  if (drawn_ != static_cast<int>(lines_.size()) - 1) return {};
  if (under_.empty()) {
    ++drawn_;
    return fitted(text) + "\n";
  }
  // The block grows by a line: it and the lines under it are written again.
  std::string bytes = fromBlockTop() + blockLines() + underLines();
  drawn_ = static_cast<int>(lines_.size());
  return bytes;
}

std::string SlotLines::makeRoom(const QString& line) {
  QString kept = line;
  kept.remove('\a');  // written again when the block moves: the bell rang once
  const int rows = rowsOf(kept);
  std::string bytes;
  if (height_ > 0 && drawn_ > 0 && drawn_ + underRows_ + rows > height_ - 1) {
    // The line would push the block's first line off the screen: the lines under the block go
    // up in its place and the block comes under them.
    bytes = fromBlockTop() + underLines() + blockLines();
    under_.clear();
    underRows_ = 0;
  }
  if (drawn_ > 0) {
    under_.push_back(kept);
    underRows_ += rows;
  }
  return bytes;
}

std::string SlotLines::below(const QString& line) {
  return makeRoom(line) + line.toStdString() + "\n";
}

std::string SlotLines::clear() {
  const std::string bytes = fromBlockTop() + underLines();
  drawn_ = 0;
  under_.clear();
  underRows_ = 0;
  return bytes;
}
