// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs of the unit history as `qlwizard-cli history` and the History view's export give them:
// one JSON object per run, or CSV rows for spreadsheets under a header.
#include <QJsonObject>
#include <QString>

#include "RunRecord.h"

QJsonObject RunJson(const RunRecord& run);
QString RunCsvHeader();
// One run's row, without its line end. Text a spreadsheet would take for a formula is kept as
// text.
QString RunCsvRow(const RunRecord& run);
// One short line for people: start, serial number, result, station, code, reason.
QString RunLine(const RunRecord& run);
