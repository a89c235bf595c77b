// SPDX-License-Identifier: Apache-2.0
#include "Progress.h"

#include <cstdio>

namespace {
QString lineFor(const QString& port, const QString& text) {
  return port.isEmpty() ? text : port + ": " + text;
}
}  // namespace

Progress::Progress(bool live) : live_(live) {}

void Progress::step(const QString& port, const QString& text) {
  const std::lock_guard lock(mutex_);
  bool known = false;
  for (auto& [p, t] : lines_)
    if (p == port) {
      if (t == text) return;  // the scan reports a step once per port it checks
      t = text;
      known = true;
    }
  if (!known) lines_.emplace_back(port, text);
  if (!live_) {
    std::fprintf(stderr, "%s\n", qPrintable(lineFor(port, text)));
    std::fflush(stderr);
    return;
  }
  clearLive();
  drawLive();
}

void Progress::note(const QString& port, const QString& text) {
  const std::lock_guard lock(mutex_);
  clearLive();
  std::fprintf(stderr, "%s\n", qPrintable(lineFor(port, text)));
  drawLive();
}

void Progress::finish() {
  const std::lock_guard lock(mutex_);
  clearLive();
  lines_.clear();
}

// Back up over the live lines and clear them.
void Progress::clearLive() {
  for (; drawn_ > 0; --drawn_) std::fprintf(stderr, "\033[1A\r\033[K");
}

void Progress::drawLive() {
  if (!live_) return;
  for (const auto& [port, text] : lines_)
    std::fprintf(stderr, "%s\n", qPrintable(lineFor(port, text)));
  drawn_ = static_cast<int>(lines_.size());
  std::fflush(stderr);
}
