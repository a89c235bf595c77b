// SPDX-License-Identifier: Apache-2.0
#include "TerminalScreen.h"

namespace {
constexpr uint8_t kNul = 0, kBackspace = 8, kLineFeed = 10, kReturn = 13;

void appendHex(QString& text, uint8_t byte) {
  static const char digits[] = "0123456789ABCDEF";
  text += QLatin1Char(digits[byte >> 4]);
  text += QLatin1Char(digits[byte & 15]);
  text += QLatin1String("  ");
}
}  // namespace

QChar ScreenChar(uint8_t byte) {
  if (byte == kLineFeed) return QChar(0x240A);
  if (byte == kReturn) return QChar(0x240D);
  return QChar(byte);
}

void ScreenBatch::merge(const ScreenBatch& later) {
  int e = later.erase;
  while (e > 0 && !text.isEmpty() && text.back() != QLatin1Char('\n')) {
    text.chop(1);
    --e;
  }
  // After a line end in this batch the current line is empty: nothing more to erase.
  if (text.isEmpty()) erase += e;
  text += later.text;
  dropLines += later.dropLines;
}

void TerminalScreen::put(uint8_t byte, const ScreenOptions& o) {
  if (byte == kNul && !o.hex) byte = ' ';
  const bool plainText = !o.binary && !o.hex;
  if (plainText && byte == kReturn) {
    endLine();
    return;
  }
  if (plainText && byte == kLineFeed) return;
  if (plainText && byte == kBackspace && !o.semSnap) {
    eraseShown();
    return;
  }
  if (plainText && o.semSnap && (byte == kBackspace || skip_ != 0)) {
    if (skip_ == 0) {
      eraseShown();
      skip_ = 1;
    } else {
      skip_ = skip_ == 1 ? 2 : 0;
    }
    return;
  }
  // At or past the wrap column: typing with Echo or a paste can leave a longer line.
  if (!o.hex && shownLength() >= kWrapColumn) endLine();
  if (o.hex) {
    if (shownLength() >= kHexColumn) endLine();
    appendHex(pending_, byte);
  } else {
    pending_ += ScreenChar(byte);
  }
}

void TerminalScreen::flush() {
  batch_.text += pending_;
  lineLength_ += static_cast<int>(pending_.size());
  pending_.clear();
}

ScreenBatch TerminalScreen::take() {
  flush();
  ScreenBatch out = std::move(batch_);
  batch_ = ScreenBatch{};
  return out;
}

void TerminalScreen::resync(int line, int length) {
  flush();
  line_ = line;
  lineLength_ = length;
}

void TerminalScreen::endLine() {
  flush();
  batch_.text += QLatin1Char('\n');
  lineLength_ = 0;
  const int drop = linesOverCap(++line_);
  batch_.dropLines += drop;
  line_ -= drop;
}

int TerminalScreen::linesOverCap(int line) {
  if (line < kLineCap) return 0;
  return ((line - kLineCap) / kLinesDropped + 1) * kLinesDropped;
}

// The last character shown: from the pending text, else from the memo line.
void TerminalScreen::eraseShown() {
  if (!pending_.isEmpty()) {
    pending_.chop(1);
    return;
  }
  if (lineLength_ == 0) return;
  --lineLength_;
  if (batch_.text.isEmpty())
    ++batch_.erase;
  else if (batch_.text.back() != QLatin1Char('\n'))
    batch_.text.chop(1);  // the line's tail is still in this batch
}
