// SPDX-License-Identifier: Apache-2.0
#pragma once
// The packet-success tests' arithmetic: the share of good status characters in what a tick
// collected, and how a share is shown (percent, gauge position, colour by two thresholds).
#include <QColor>
#include <string_view>

inline const QColor kPacketRed{255, 0, 0};
inline const QColor kPacketYellow{255, 255, 0};
inline const QColor kPacketGreen{0, 128, 0};

// The share (0..1) of the characters that equal one of the good characters; 0 for no text.
// Single precision, as the thresholds are compared with it.
float GoodPacketShare(std::string_view text, char good1, char good2, char good3);

struct PacketReading {
  double percent;
  int progress;  // the percent truncated towards zero
  QColor color;
};
// Below `good` red; from there up to and including `strong` yellow; above it green.
PacketReading ReadingOf(float share, int good, int strong);
