// SPDX-License-Identifier: Apache-2.0
#include "UnitTally.h"

#include <algorithm>

#include "ExitCodes.h"

// Widens the time span to the earliest start and latest end seen, whatever order the reports
// arrive in. A visit without a serial number cannot be matched to a radio, so only a failure is
// counted on its own. For a known radio, `try_emplace` adds a default `Seen` only on its first
// visit, which alone sets `firstPassed`; later visits can only turn `passed` on. For example, FAIL
// then PASS for 000009 leaves `firstPassed` false and `passed` true, so it counts as passed later.
void UnitTally::add(const UnitReport& unit) {
  if (!first_.isValid() || unit.start < first_) first_ = unit.start;
  if (!last_.isValid() || unit.end > last_) last_ = unit.end;
  const bool pass = unit.code == kExitOk;
  if (unit.serialNumber.isEmpty()) {
    if (!pass) ++unnamedFailures_;
    return;
  }
  const auto [seen, added] = bySerial_.try_emplace(unit.serialNumber);
  if (added) {
    seen->second.firstPassed = pass;
    order_ << unit.serialNumber;
  }
  seen->second.passed = seen->second.passed || pass;
}

int UnitTally::passedFirstTry() const {
  int n = 0;
  for (const auto& [serial, seen] : bySerial_) n += seen.firstPassed ? 1 : 0;
  return n;
}

int UnitTally::passedLater() const {
  int n = 0;
  for (const auto& [serial, seen] : bySerial_) n += seen.passed && !seen.firstPassed ? 1 : 0;
  return n;
}

QStringList UnitTally::failedSerials() const {
  QStringList failed;
  for (const QString& serial : order_)
    if (!bySerial_.at(serial).passed) failed << serial;
  return failed;
}

// The span is at least 1 ms, so a single instant does not divide by zero. Example: 3 units from
// the first start to the last end 20 s later is 3 / (20000 / 3600000) = 540 an hour.
double UnitTally::perHour() const {
  if (units() == 0 || !first_.isValid()) return 0;
  const double hours = std::max<qint64>(first_.msecsTo(last_), 1) / 3600000.0;
  return units() / hours;
}

QString UnitTally::summary() const {
  const QStringList serials = failedSerials();
  QString failedText = QString::number(failed());
  if (!serials.isEmpty()) failedText += " (" + serials.join(", ") + ")";
  // `perHour` is printed rounded to a whole number with no decimals.
  return QString(
             "units %1: passed at the first try %2, passed later %3, failed %4; %5 units an "
             "hour")
      .arg(units())
      .arg(passedFirstTry())
      .arg(passedLater())
      .arg(failedText)
      .arg(perHour(), 0, 'f', 0);
}
