// SPDX-License-Identifier: Apache-2.0
#include "UnitReport.h"

#include <QJsonArray>

namespace {

// These are the CSV header's names, in column order. UnitReportCsvRow must list its cells in the
// same order, and the names match the JSON keys.
const char* const kFields[] = {
    "start",       "end",     "slot",      "adapter",    "port",    "serial_number",  "model",
    "family",      "banner",  "written",   "verified",   "code",    "reason",         "duration",
    "provisioned", "stored",  "skipped",   "mismatches", "profile", "profile_sha256", "values",
    "station",     "version", "start_utc", "end_utc"};

// Qt writes a local time without its offset; as an offset from UTC it is written with it.
QString timeText(const QDateTime& time) {
  // Converting to a fixed offset equal to the current one makes the ISO text carry it, for example
  // "+02:00".
  return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString utcText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// Milliseconds become seconds: 12345 ms gives 12.345.
double seconds(const UnitReport& unit) { return unit.start.msecsTo(unit.end) / 1000.0; }

// A zero model or family is unknown and becomes null in JSON. number() writes an empty CSV cell
// instead.
QJsonValue known(int value) { return value == 0 ? QJsonValue() : QJsonValue(value); }

// A cell as spreadsheets read it back: quoted when it holds a separator, a quote or a line
// break. Text that a spreadsheet would take for a formula (a radio may answer anything) is
// kept as text by a leading apostrophe.
QString cell(QString text) {
  // The apostrophe is added before any quoting, so it ends up inside the quotes: "-5" becomes '-5
  // and =a,b becomes "'=a,b".
  if (!text.isEmpty() && QString("=+-@\t\r").contains(text.front())) text.prepend('\'');
  if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
    return text;
  // Inner quotes are doubled: a"b,c becomes "a""b,c".
  return '"' + text.replace("\"", "\"\"") + '"';
}

QString number(int value) { return value == 0 ? QString() : QString::number(value); }

// Each mismatch becomes name=read/expected, joined by spaces, such as ch=3/5. A missing read or
// expected gives 0.
QString mismatchText(const QJsonArray& mismatches) {
  QStringList items;
  for (const QJsonValue& m : mismatches)
    items << QString("%1=%2/%3")
                 .arg(m["name"].toString())
                 .arg(m["read"].toInt())
                 .arg(m["expected"].toInt());
  return items.join(' ');
}

// Pairs follow QJsonObject's sorted key order. A value that is not a number is written as 0.
QString valuesText(const QJsonObject& values) {
  QStringList items;
  for (auto v = values.begin(); v != values.end(); ++v)
    items << v.key() + '=' + QString::number(v.value().toInt());
  return items.join(' ');
}

QString truth(bool value) { return value ? "true" : "false"; }

}  // namespace

// JSON keeps the lists as arrays and mismatches and values as they are. The CSV row flattens them
// into single text cells.
QJsonObject UnitReportJson(const UnitReport& u) {
  return QJsonObject{{"start", timeText(u.start)},
                     {"end", timeText(u.end)},
                     {"slot", u.slot},
                     {"adapter", u.adapter},
                     {"port", u.port},
                     {"serial_number", u.serialNumber},
                     {"model", known(u.model)},
                     {"family", known(u.family)},
                     {"banner", u.banner},
                     {"written", QJsonArray::fromStringList(u.written)},
                     {"verified", u.verified},
                     {"code", u.code},
                     {"reason", u.reason},
                     {"duration", seconds(u)},
                     {"provisioned", u.provisioned},
                     {"stored", u.stored},
                     {"skipped", QJsonArray::fromStringList(u.skipped)},
                     {"mismatches", u.mismatches},
                     {"profile", u.profile},
                     {"profile_sha256", u.profileSha256},
                     {"values", u.values},
                     {"station", u.station},
                     {"version", u.version},
                     {"start_utc", utcText(u.start)},
                     {"end_utc", utcText(u.end)}};
}

QString UnitReportCsvHeader() {
  QStringList names;
  for (const char* name : kFields) names << name;
  return names.join(',');
}

// Numbers and booleans are written bare, without cell(). The duration always has three decimals,
// such as 12.345.
QString UnitReportCsvRow(const UnitReport& u) {
  const QStringList cells{cell(timeText(u.start)),
                          cell(timeText(u.end)),
                          cell(u.slot),
                          cell(u.adapter),
                          cell(u.port),
                          cell(u.serialNumber),
                          number(u.model),
                          number(u.family),
                          cell(u.banner),
                          cell(u.written.join(' ')),
                          truth(u.verified),
                          QString::number(u.code),
                          cell(u.reason),
                          QString::number(seconds(u), 'f', 3),
                          truth(u.provisioned),
                          truth(u.stored),
                          cell(u.skipped.join(' ')),
                          cell(mismatchText(u.mismatches)),
                          cell(u.profile),
                          cell(u.profileSha256),
                          cell(valuesText(u.values)),
                          cell(u.station),
                          cell(u.version),
                          cell(utcText(u.start)),
                          cell(utcText(u.end))};
  return cells.join(',');
}
