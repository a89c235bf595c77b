// SPDX-License-Identifier: Apache-2.0
#include "UnitRecord.h"

#include "ReportFile.h"

// Once broken, begin() refuses every unit with the first reason. With no open file it accepts. A
// reservation that fails breaks the record.
bool UnitRecord::begin(QString& error) {
  const std::lock_guard lock(mutex_);
  if (!broken_.isEmpty()) {
    error = broken_;
    return false;
  }
  if (file_ == nullptr || !file_->isOpen()) return true;
  QString why;
  return file_->reserveLine(why) || fail(why, error);
}

bool UnitRecord::end(const UnitReport& unit, QString& error) {
  const std::lock_guard lock(mutex_);
  if (file_ == nullptr || !file_->isOpen()) return true;
  QString why;
  return file_->append(unit, why) || fail(why, error);
}

bool UnitRecord::broken() const {
  const std::lock_guard lock(mutex_);
  return !broken_.isEmpty();
}

// Only the first reason is kept. It is called with mutex_ already held by begin() or end().
bool UnitRecord::fail(const QString& why, QString& error) {
  if (broken_.isEmpty()) broken_ = why;
  error = why;
  return false;
}
