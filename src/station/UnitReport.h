// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a station reports of one unit (one radio seen on one slot), as a JSON object for the
// report's JSON lines or as a CSV row for spreadsheets. The fields, in this order:
//   start, end     local time with its UTC offset, to the millisecond (ISO 8601)
//   slot           the slot's name; adapter: the USB adapter's name (AdapterId); port: its node
//                  or port name
//   serial_number  model, family, banner: the radio as it answered (model 0 or family 0: not
//                  known, null in JSON and an empty cell in CSV)
//   written        the parameters written, in order (separated by blanks in CSV)
//   verified       every parameter read back holds its value
//   code, reason   the outcome as qlwizard-cli's exit code, and why when not 0
//   duration       seconds from start to end
//   provisioned    true when the unit was written, false when it was only verified
//   stored         the written settings were stored in the radio ("m>" answered)
//   skipped        what the profile or the unit's CSV row holds that this model lacks (left out
//                  only with --any-model; otherwise the unit FAILs with nothing written)
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct UnitReport {
  QDateTime start, end;
  QString slot, adapter, port;
  QString serialNumber;
  int model = 0, family = 0;
  QString banner;
  QStringList written;
  bool verified = false;
  int code = 0;
  QString reason;
  bool provisioned = false;
  bool stored = false;
  QStringList skipped;
};

QJsonObject UnitReportJson(const UnitReport& unit);
// The CSV header line and one unit's row, neither with its line end.
QString UnitReportCsvHeader();
QString UnitReportCsvRow(const UnitReport& unit);
