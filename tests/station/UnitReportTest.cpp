// SPDX-License-Identifier: Apache-2.0
// One unit's report as a JSON object and as a CSV row.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "UnitReport.h"

namespace {
// A report with every field set away from its default, so each JSON key and CSV cell has a known
// value to check; callers rebuild it to get the expected side.
UnitReport Sample() {
  UnitReport u;
  u.start = QDateTime(QDate(2026, 12, 13), QTime(10, 20, 18, 123));
  // The end is 13604 ms after the start, which the report gives as a duration of 13.604 seconds.
  u.end = u.start.addMSecs(13604);
  u.slot = "A1B2C3";
  u.adapter = "A1B2C3";
  u.port = "/dev/ttyUSB0";
  u.serialNumber = "000001";
  u.model = 6310;
  u.family = 1;
  u.banner = "KRX6310 2.4GHz FHSS Radio Modem  V2.14";
  u.written = QStringList{"network_number", "hop_duration"};
  u.verified = true;
  u.provisioned = true;
  u.stored = true;
  u.skipped = QStringList{"redundant_transmit", "base_dcd"};
  u.mismatches = QJsonArray{QJsonObject{{"name", "power"}, {"read", 3}, {"expected", 5}}};
  u.profile = "unit.cfg";
  u.profileSha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  u.values = QJsonObject{{"network_number", 17}, {"hop_duration", 2}};
  u.station = "bench-2";
  u.version = "1.4.0";
  return u;
}
}  // namespace

TEST(UnitReport, JsonHoldsEveryFieldAndTimesThatReadBack) {
  const QJsonObject o = UnitReportJson(Sample());
  // 25 is the number of columns in the CSV header checked below; a key added or dropped changes
  // this count.
  EXPECT_EQ(o.keys().size(), 25);
  const QString start = o["start"].toString();
  // The local time keeps its milliseconds and ends with a numeric offset, or Z where local time is
  // UTC, so the text names one instant.
  EXPECT_TRUE(start.contains(QRegularExpression("T10:20:18\\.123([+-]\\d\\d:\\d\\d|Z)$")))
      << start.toStdString() << ": local time with its offset";
  // Reading the text back must give the same instant, which fails if the offset or the
  // milliseconds are lost.
  EXPECT_EQ(QDateTime::fromString(start, Qt::ISODateWithMs), Sample().start);
  EXPECT_EQ(QDateTime::fromString(o["end"].toString(), Qt::ISODateWithMs), Sample().end);
  EXPECT_EQ(o["slot"].toString(), "A1B2C3");
  EXPECT_EQ(o["adapter"].toString(), "A1B2C3");
  EXPECT_EQ(o["port"].toString(), "/dev/ttyUSB0");
  EXPECT_EQ(o["serial_number"].toString(), "000001");
  EXPECT_EQ(o["model"].toInt(), 6310);
  EXPECT_EQ(o["family"].toInt(), 1);
  EXPECT_EQ(o["banner"].toString(), "KRX6310 2.4GHz FHSS Radio Modem  V2.14");
  EXPECT_EQ(o["written"].toArray(), QJsonArray({"network_number", "hop_duration"}));
  EXPECT_TRUE(o["verified"].toBool());
  // The default of -1 tells a missing code key apart from a written 0.
  EXPECT_EQ(o["code"].toInt(-1), 0);
  EXPECT_EQ(o["reason"].toString(), "");
  EXPECT_DOUBLE_EQ(o["duration"].toDouble(), 13.604);
  EXPECT_TRUE(o["provisioned"].toBool());
  EXPECT_TRUE(o["stored"].toBool());
  EXPECT_EQ(o["skipped"].toArray(), QJsonArray({"redundant_transmit", "base_dcd"}));
  EXPECT_EQ(o["mismatches"].toArray(), Sample().mismatches);
  EXPECT_EQ(o["profile"].toString(), "unit.cfg");
  EXPECT_EQ(o["profile_sha256"].toString(), Sample().profileSha256);
  EXPECT_EQ(o["values"].toObject(), Sample().values);
  EXPECT_EQ(o["station"].toString(), "bench-2");
  EXPECT_EQ(o["version"].toString(), "1.4.0");
  // The UTC copies end in Z whatever the machine's zone, and they read back to the same instants
  // as the local fields.
  for (const char* name : {"start_utc", "end_utc"})
    EXPECT_TRUE(o[name].toString().endsWith('Z'))
        << name << ": " << o[name].toString().toStdString();
  EXPECT_EQ(QDateTime::fromString(o["start_utc"].toString(), Qt::ISODateWithMs), Sample().start);
  EXPECT_EQ(QDateTime::fromString(o["end_utc"].toString(), Qt::ISODateWithMs), Sample().end);

  UnitReport unread = Sample();
  // A report with model and family left at 0 must give JSON null for both, while its code still
  // comes through.
  unread.model = unread.family = 0;
  unread.code = 74;
  EXPECT_TRUE(UnitReportJson(unread)["model"].isNull()) << "not known is not model 0";
  EXPECT_TRUE(UnitReportJson(unread)["family"].isNull());
  EXPECT_EQ(UnitReportJson(unread)["code"].toInt(), 74);
}

TEST(UnitReport, CsvRowFollowsItsHeader) {
  EXPECT_EQ(
      UnitReportCsvHeader(),
      "start,end,slot,adapter,port,serial_number,model,family,banner,written,verified,code,"
      "reason,duration,provisioned,stored,skipped,mismatches,profile,profile_sha256,values,station,"
      "version,start_utc,end_utc");
  UnitReport u = Sample();
  // With both times in UTC, the start and end cells end in Z like the UTC columns, so the expected
  // row does not depend on the machine's zone.
  u.start = u.start.toUTC();
  u.end = u.end.toUTC();
  const QString timeText = "2026-12-13T" + u.start.time().toString("HH:mm:ss.zzz");
  const QString endText = "2026-12-13T" + u.end.time().toString("HH:mm:ss.zzz");
  // Lists are joined with spaces, a mismatch becomes name=read/expected (power=3/5), and values
  // come out sorted by key, hop_duration before network_number; the empty reason leaves an empty
  // cell between 0 and 13.604.
  EXPECT_EQ(UnitReportCsvRow(u),
            timeText + "Z," + endText +
                "Z,A1B2C3,A1B2C3,/dev/ttyUSB0,000001,6310,1,KRX6310 2.4GHz FHSS Radio Modem  "
                "V2.14,network_number hop_duration,true,0,,13.604,true,true,redundant_transmit "
                "base_dcd,power=3/5,unit.cfg," +
                Sample().profileSha256 + ",hop_duration=2 network_number=17,bench-2,1.4.0," +
                timeText + "Z," + endText + "Z");
}

// A radio's banner, a failure's reason, a station's or profile's name are any text: each stays in
// its own cell and is never taken for a formula.
TEST(UnitReport, CsvCellsQuoteWhatWouldSplitThemAndDisarmFormulas) {
  // A comma, quote or line break quotes the cell and doubles its quotes; a leading =, - or @ gets
  // an apostrophe, inside the quotes when both apply.
  struct Case {
    const char* banner;
    const char* cell;
  };
  const Case cases[] = {
      {"Plain banner", "Plain banner"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"-5", "'-5"},
      {"@SUM(A1)", "'@SUM(A1)"},
  };
  // One text fills the banner, reason, profile and station cells, and each check pins one of them
  // between its neighbours, so a cell that leaked a comma breaks the match.
  for (const Case& c : cases) {
    UnitReport u = Sample();
    u.banner = c.banner;
    u.reason = c.banner;
    u.station = c.banner;
    u.profile = c.banner;
    const QString row = UnitReportCsvRow(u);
    EXPECT_TRUE(row.contains(",1," + QString(c.cell) + ",network_number")) << row.toStdString();
    EXPECT_TRUE(row.contains(",0," + QString(c.cell) + ",13.604,")) << row.toStdString();
    EXPECT_TRUE(row.contains(",power=3/5," + QString(c.cell) + ",9f86")) << row.toStdString();
    EXPECT_TRUE(row.contains(" network_number=17," + QString(c.cell) + ",1.4.0,"))
        << row.toStdString();
  }
}
