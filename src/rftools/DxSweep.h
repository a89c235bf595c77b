// SPDX-License-Identifier: Apache-2.0
#pragma once
// The range (DX) optimisation's sweep: the dx value stepped 0, 2 ... 62 while the radio runs its
// bi-directional test, the shares of status characters measured at each value, and the choice
// of the value to keep.
#include <array>
#include <string>

struct DxResult {
  int zeros = 0;  // percent of '0'
  int good = 0;   // percent of '3' and '7'
  int fours = 0;  // percent of '4'
};

inline constexpr int kDxFastIntervalMs = 1000, kDxIntervalMs = 5000;

struct DxSweep {
  int DXIndex = 0;
  // "dx", the value last written (high digit first), then the next value low digit first.
  std::string DXCommand = "dx0020";
  int DXRetry = 0;
  std::array<DxResult, 65> DXResults{};
};

struct DxTick {
  int intervalMs = kDxIntervalMs;
  bool advanced = false;  // a new value was written (`command`, 4 characters)
  std::string command;
  bool finished = false;  // the last value has been measured
};

// The shares (0..1) of the status characters a tick collected.
struct DxShares {
  float good = 0;   // '3' and '7'
  float fours = 0;  // '4'
  float zeros = 0;  // '0'
};

// Stores what was measured at the current value as whole percentages, and decides on those
// stored values: the next interval, and whether the value is measured once more (a poor
// reading with most characters '0', at most twice in a row) or the sweep advances.
DxTick RecordDxTick(DxSweep& sweep, const DxShares& shares);

// The value last written, as its two characters ("DX value is : ").
std::string WrittenDxDigits(const DxSweep& sweep);

struct DxChoice {
  bool found = false;  // false: no good value ("Poor Comm")
  bool bothEnds = false;
  int first = 0, last = 0;
  int index = 0;  // the chosen value before the offset
};
// Good is above 50 % of '3' and '7'. With both ends of the sweep good, 0 unless the first
// four values after 0 are all poor (then 62); otherwise the middle of the first run of good
// values between 2 and 62 (a single poor value inside a run does not end it).
DxChoice FindDXValue(const std::array<DxResult, 65>& results);

// The value written at the end: offset + index as two upper-case hexadecimal digits.
std::string FinalDxDigits(int offset, int index);
