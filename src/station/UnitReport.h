// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a station reports of one unit (one radio seen on one slot), as a JSON object for the
// report's JSON lines or as a CSV row for spreadsheets. The fields, in this order:
//   start, end     local time with its UTC offset, to the millisecond (ISO 8601)
//   slot           the slot's name; adapter: the USB adapter's name (AdapterId); port: its node
//                  or port name
//   serial_number  model, family, banner: the radio as it answered (model 0 or family 0: not
//                  known, null in JSON and an empty cell in CSV)
//   written        the parameters written with their values, in order ("power=0"; separated by
//                  blanks in CSV)
//   verified       every parameter read back holds its value
//   code, reason   the outcome as qlwizard-cli's exit code, and why when not 0
//   duration       seconds from start to end
//   provisioned    true when the unit was written, false when it was only verified
//   stored         the written settings were stored in the radio ("m>" answered)
//   skipped        what the profile or the unit's CSV row holds that this model lacks (left out
//                  only with --any-model; otherwise the unit FAILs with nothing written)
//   mismatches     the parameters read back other than asked: name, read, expected (in CSV
//                  "NAME=READ/EXPECTED", separated by blanks)
//   profile, profile_sha256  the profile's file name and the SHA-256 of its bytes (lower-case hex)
//   values         the unit's row of the CSV: parameter names and values (in CSV "NAME=VALUE",
//                  separated by blanks); empty when the CSV has no row for it or there is no CSV
//   station        the bench's name (--station, or the host name)
//   version        the program's version, as --version prints it
//   start_utc, end_utc  start and end in UTC, to the millisecond (ISO 8601)
#include <QDateTime>
#include <QJsonArray>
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
  QJsonArray mismatches;  // [{"name", "read", "expected"}, ...]
  QString profile, profileSha256;
  QJsonObject values;  // parameter name: value
  QString station, version;
};

QJsonObject UnitReportJson(const UnitReport& unit);
// The CSV header line and one unit's row, neither with its line end.
QString UnitReportCsvHeader();
QString UnitReportCsvRow(const UnitReport& unit);
