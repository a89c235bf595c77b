// SPDX-License-Identifier: Apache-2.0
#pragma once
// The record of every unit a station serves, kept through one seam: begin() before anything is
// sent to a unit's radio, end() once the unit is decided. Both run on the slot's thread (the
// report's disk syncs never hold up the windows). When the record cannot take a unit (a full
// disk, a removed stick), it is broken from then on: begin() refuses every new unit, so no
// radio is written that the record would not name.
#include <QString>
#include <mutex>

#include "UnitReport.h"

class ReportFile;

class UnitRecord {
 public:
  // Without a report file the record keeps nothing and never fails.
  explicit UnitRecord(ReportFile* file = nullptr) : file_(file) {}

  // Room for the unit's line is taken in the report before its radio is touched; false, with
  // the reason naming the file, when there is none (or the record broke before).
  bool begin(QString& error);
  // The unit's line, synced to the disk; false with the reason when it did not get there.
  bool end(const UnitReport& unit, QString& error);
  bool broken() const;

 private:
  bool fail(const QString& why, QString& error);

  ReportFile* const file_;
  mutable std::mutex mutex_;
  QString broken_;  // why the record broke; empty while it serves
};
