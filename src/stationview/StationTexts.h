// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the station view says about a slot and a unit, as plain texts: the tiles, the counters,
// the unit's report and what a screen reader reads all come from here.
#include <QString>

#include "Station.h"

// What the slot is doing: "Waiting for a radio", "Writing 3 of 7", "Unusable: ..".
QString SlotStateText(const SlotView& slot);
// Whether a unit is being worked on the slot (found, read, written, stored or verified).
bool SlotBusy(const SlotView& slot);
// The large PASS or FAIL is for the radio in front of the operator (the slot is done with it).
bool ShowsResult(const SlotView& slot);
// The slot has a unit's report to open: the one in front of the operator or the last one.
bool HasReport(const SlotView& slot);
// An empty slot's last result, small: "Last: PASS S/N 0A1B2C"; empty when there is none.
QString LastResultText(const SlotView& slot);
bool Passed(const UnitReport& unit);
// "PASS" or "FAIL".
QString ResultWord(const UnitReport& unit);
// "S/N 0A1B2C, 6310"; empty before the radio was read.
QString RadioText(const QString& serialNumber, int model);
// Minutes and seconds ("4:07"), with hours in front from one hour on ("1:02:03").
QString ElapsedText(qint64 seconds);
// The slot as a screen reader says it: its name, its state, and the last result with the
// reason for a FAIL.
QString SlotAccessibleName(const SlotView& slot);
// One unit's report for the user: the radio, what was written, whether it verified, the result.
QString UnitReportText(const UnitReport& unit);
// Units decided per hour of the station's run; the first minute counts as a whole minute, so
// the first unit does not show as thousands.
int UnitsPerHour(int decided, qint64 runMilliseconds);
// The report of the given units as a spreadsheet reads it: the CSV header, then a row each.
QString StationReportCsv(const std::vector<UnitReport>& units);
