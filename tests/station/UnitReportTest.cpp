// SPDX-License-Identifier: Apache-2.0
// One unit's report as a JSON object and as a CSV row.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

#include "UnitReport.h"

namespace {
UnitReport Sample() {
  UnitReport u;
  u.start = QDateTime(QDate(2026, 12, 13), QTime(10, 20, 18, 123));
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
  return u;
}
}  // namespace

TEST(UnitReport, JsonHoldsEveryFieldAndTimesThatReadBack) {
  const QJsonObject o = UnitReportJson(Sample());
  EXPECT_EQ(o.keys().size(), 17);
  const QString start = o["start"].toString();
  EXPECT_TRUE(start.contains(QRegularExpression("T10:20:18\\.123([+-]\\d\\d:\\d\\d|Z)$")))
      << start.toStdString() << ": local time with its offset";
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
  EXPECT_EQ(o["code"].toInt(-1), 0);
  EXPECT_EQ(o["reason"].toString(), "");
  EXPECT_DOUBLE_EQ(o["duration"].toDouble(), 13.604);
  EXPECT_TRUE(o["provisioned"].toBool());
  EXPECT_TRUE(o["stored"].toBool());
  EXPECT_EQ(o["skipped"].toArray(), QJsonArray({"redundant_transmit", "base_dcd"}));

  UnitReport unread = Sample();
  unread.model = unread.family = 0;
  unread.code = 74;
  EXPECT_TRUE(UnitReportJson(unread)["model"].isNull()) << "not known is not model 0";
  EXPECT_TRUE(UnitReportJson(unread)["family"].isNull());
  EXPECT_EQ(UnitReportJson(unread)["code"].toInt(), 74);
}

TEST(UnitReport, CsvRowFollowsItsHeader) {
  EXPECT_EQ(UnitReportCsvHeader(),
            "start,end,slot,adapter,port,serial_number,model,family,banner,written,verified,code,"
            "reason,duration,provisioned,stored,skipped");
  UnitReport u = Sample();
  u.start = u.start.toUTC();
  u.end = u.end.toUTC();
  EXPECT_EQ(UnitReportCsvRow(u),
            "2026-12-13T" + u.start.time().toString("HH:mm:ss.zzz") + "Z,2026-12-13T" +
                u.end.time().toString("HH:mm:ss.zzz") +
                "Z,A1B2C3,A1B2C3,/dev/ttyUSB0,000001,6310,1,KRX6310 2.4GHz FHSS Radio Modem  "
                "V2.14,network_number hop_duration,true,0,,13.604,true,true,redundant_transmit "
                "base_dcd");
}

// A radio's banner and a failure's reason are any text: each stays in its own cell and is
// never taken for a formula.
TEST(UnitReport, CsvCellsQuoteWhatWouldSplitThemAndDisarmFormulas) {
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
  for (const Case& c : cases) {
    UnitReport u = Sample();
    u.banner = c.banner;
    u.reason = c.banner;
    const QString row = UnitReportCsvRow(u);
    EXPECT_TRUE(row.contains(",1," + QString(c.cell) + ",network_number")) << row.toStdString();
    EXPECT_TRUE(row.contains(",0," + QString(c.cell) + ",13.604,")) << row.toStdString();
  }
}
