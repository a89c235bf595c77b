// SPDX-License-Identifier: Apache-2.0
#include "SlotLines.h"

namespace {
std::string up(int lines) { return lines > 0 ? "\033[" + std::to_string(lines) + "A" : ""; }
std::string down(int lines) { return lines > 0 ? "\033[" + std::to_string(lines) + "B" : ""; }
constexpr const char* kClearLine = "\r\033[2K";
constexpr const char* kClearBelow = "\r\033[J";
}  // namespace

// The last column stays free: a line that fills it leaves some terminals' cursor there.
std::string SlotLines::fitted(const QString& text) const {
  const QString cut = width_ > 1 && text.size() >= width_ ? text.left(width_ - 1) : text;
  return cut.toStdString();
}

std::string SlotLines::set(const QString& slot, const QString& text) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].first != slot) continue;
    if (lines_[i].second == text) return {};
    lines_[i].second = text;
    if (static_cast<int>(i) >= drawn_) return {};  // not on the screen now
    const int back = drawn_ - static_cast<int>(i);
    return up(back) + kClearLine + fitted(text) + down(back) + "\r";
  }
  lines_.emplace_back(slot, text);
  if (drawn_ != static_cast<int>(lines_.size()) - 1) return {};
  ++drawn_;
  return fitted(text) + "\n";
}

std::string SlotLines::above(const QString& line) {
  std::string bytes = clear();
  bytes += line.toStdString() + "\n";
  return bytes + draw();
}

std::string SlotLines::clear() {
  if (drawn_ == 0) return {};
  const std::string bytes = up(drawn_) + kClearBelow;
  drawn_ = 0;
  return bytes;
}

std::string SlotLines::draw() {
  std::string bytes = clear();
  for (const auto& [slot, text] : lines_) bytes += fitted(text) + "\n";
  drawn_ = static_cast<int>(lines_.size());
  return bytes;
}
