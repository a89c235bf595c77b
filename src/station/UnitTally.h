// SPDX-License-Identifier: Apache-2.0
#pragma once
// The units a station served, counted by radio rather than by visit: a radio that comes back is
// the same unit. A unit passed at the first try when its first result was PASS, later when a
// FAIL came before its PASS; it failed when it never passed. A radio whose serial number was
// never read is a unit of its own at each visit.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>

#include "UnitReport.h"

class UnitTally {
 public:
  void add(const UnitReport& unit);

  int units() const { return static_cast<int>(bySerial_.size()) + unnamedFailures_; }
  int passedFirstTry() const;
  int passedLater() const;
  // The failed units' serial numbers, in order; a radio without one counts in failed() only.
  QStringList failedSerials() const;
  int failed() const { return static_cast<int>(failedSerials().size()) + unnamedFailures_; }
  // Units an hour from the first unit's start to the last one's end; 0 before any unit.
  double perHour() const;
  // "units 3: passed at the first try 2, passed later 0, failed 1 (000009); 540 units an hour"
  QString summary() const;

 private:
  struct Seen {
    bool firstPassed = false;
    bool passed = false;
  };
  std::map<QString, Seen> bySerial_;
  QStringList order_;  // serial numbers in the order they were first seen
  int unnamedFailures_ = 0;
  QDateTime first_, last_;
};
