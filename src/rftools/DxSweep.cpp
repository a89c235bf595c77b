// SPDX-License-Identifier: Apache-2.0
#include "DxSweep.h"

#include <cstdio>

namespace {
// Good means strictly above this, so a value at exactly 50 % of '3' and '7' counts as poor.
constexpr int kGood = 50;

bool Good(const DxResult& r) { return r.good > kGood; }

// A share as the table keeps it: percent, truncated.
int Percent(float share) { return static_cast<int>(share * 100.0); }
}  // namespace

DxTick RecordDxTick(DxSweep& sweep, const DxShares& shares) {
  DxTick tick;
  // DXIndex equals the value whose data this tick read, because each advance writes value n and
  // moves DXIndex to n in the same step.
  DxResult& result = sweep.DXResults[static_cast<std::size_t>(sweep.DXIndex)];
  result.good = Percent(shares.good);
  result.fours = Percent(shares.fours);
  result.zeros = Percent(shares.zeros);
  tick.intervalMs = result.fours > 75 ? kDxFastIntervalMs : kDxIntervalMs;

  // The first poor reading with mostly '0' sets DXRetry to 1 and keeps the value. The next
  // reading, poor or not, sets it back to 0 and advances, so a value is measured at most twice and
  // its slot is overwritten by the repeat.
  sweep.DXRetry = result.good < 50 && result.zeros > 50 ? 1 - sweep.DXRetry : 0;
  if (sweep.DXRetry == 1) return tick;

  std::string& c = sweep.DXCommand;
  sweep.DXIndex += 2;
  // Example: with "dx0020" the pending value 0x02 moves into the written slot, the command is
  // "dx02", and DXIndex becomes 2.
  c[2] = c[5];
  c[3] = c[4];
  tick.advanced = true;
  tick.command = c.substr(0, 4);
  // The next value in lower-case hexadecimal, low digit first.
  if (c[4] == 'e') {
    c[5] = static_cast<char>(c[5] + 1);
    c[4] = '0';
  } else if (c[4] == '8') {
    c[4] = 'a';
  } else {
    c[4] = static_cast<char>(c[4] + 2);
  }
  // Writing 0x40 leaves 0x42 pending. So the tick that stores the result for 62 reports finished,
  // and 64 is the last value written.
  tick.finished = c[5] == '4' && c[4] == '2';
  return tick;
}

std::string WrittenDxDigits(const DxSweep& sweep) { return sweep.DXCommand.substr(2, 2); }

DxChoice FindDXValue(const std::array<DxResult, 65>& results) {
  DxChoice choice;
  choice.found = true;
  if (Good(results[0]) && Good(results[62])) {
    choice.bothEnds = true;
    int good = 0, poor = 0;
    // The loop stops at the fourth poor value. If 2, 4, 6 and 8 are all poor, good stays 0 and 62
    // is chosen; one good value before that gives 0.
    for (int n = 2; n <= 62 && poor < 4; n += 2) (Good(results[n]) ? good : poor) += 1;
    choice.index = good > 0 ? 0 : 62;
    return choice;
  }
  int poor = 0;
  // Two poor values after the first good one end the scan, whether or not they are adjacent.
  // Example: good at 10 to 20, 22 poor, good at 24 to 30, 32 poor gives first 10, last 30, index
  // 20.
  for (int n = 2; n <= 62 && poor < 2; n += 2) {
    if (Good(results[n])) {
      if (choice.first == 0) choice.first = n;
      choice.last = n;
    } else if (choice.first != 0) {
      ++poor;
    }
  }
  // Since the scan starts at 2, first is 0 only when no value from 2 to 62 was good, and the index
  // is then 0.
  choice.found = choice.first != 0 || choice.last != 0;
  choice.index = (choice.first + choice.last) / 2;
  return choice;
}

std::string FinalDxDigits(int offset, int index) {
  char digits[8];
  // The mask keeps the sum within two hexadecimal digits. Example: offset 192 plus index 20 is
  // 212, written "D4".
  std::snprintf(digits, sizeof digits, "%02X", (offset + index) & 0xFF);
  return digits;
}
