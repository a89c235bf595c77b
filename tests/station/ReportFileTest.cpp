// SPDX-License-Identifier: Apache-2.0
// The report file: whole lines appended and synced, what the file holds kept, links refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <thread>
#include <vector>

#include "ReportFile.h"

namespace {
// Every field but the serial is fixed, so one unit's report differs from another's only by serial;
// end is 1.5 s after start, and model 6310 is what the JSON and CSV checks look for.
UnitReport Unit(const QString& serial) {
  UnitReport u;
  u.start = QDateTime::currentDateTime();
  u.end = u.start.addMSecs(1500);
  u.slot = "COM1";
  u.port = "COM1";
  u.serialNumber = serial;
  u.model = 6310;
  u.family = 1;
  u.written = QStringList{"network_number"};
  u.verified = true;
  u.provisioned = true;
  return u;
}

// An unopenable file yields a marker rather than empty bytes, so a check against the expected
// content fails visibly instead of matching by chance.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// WriteOnly truncates, so the file holds exactly these bytes; the ASSERT returns only from this
// helper, not from the calling test.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Splitting "a\nb\n" gives a, b and an empty tail; only that one empty tail is dropped, so a blank
// line inside the file still counts.
QList<QByteArray> Lines(const QString& path) {
  QList<QByteArray> lines = Read(path).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// A line that is not a JSON object gives an empty serial, so torn lines collapse into one value
// when serials are counted.
QString Serial(const QByteArray& jsonLine) {
  return QJsonDocument::fromJson(jsonLine).object()["serial_number"].toString();
}

// EXPECT rather than ASSERT lets the worker threads below call this too; a failed append is
// recorded with its error text and the test goes on.
bool Append(ReportFile& file, const QString& serial) {
  QString error;
  const bool ok = file.append(Unit(serial), error);
  EXPECT_TRUE(ok) << error.toStdString();
  return ok;
}
}  // namespace

TEST(ReportFile, JsonLinesAreAppendedAfterWhatTheFileHolds) {
  Write("report.jsonl", "{\"serial_number\":\"earlier\"}\n");
  {
    ReportFile file;
    QString error;
    ASSERT_TRUE(file.open("report.jsonl", error)) << error.toStdString();
    EXPECT_FALSE(file.isCsv());
    Append(file, "000001");
    Append(file, "000002");
  }
  ReportFile again;
  QString error;
  ASSERT_TRUE(again.open("report.jsonl", error)) << error.toStdString();
  Append(again, "000003");
  const auto lines = Lines("report.jsonl");
  // One earlier line, two from the first open and one from the second make four, in that order.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(Serial(lines[0]), "earlier");
  EXPECT_EQ(Serial(lines[1]), "000001");
  EXPECT_EQ(Serial(lines[3]), "000003");
  EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object()["model"].toInt(), 6310);
}

TEST(ReportFile, CsvGetsItsHeaderOnceAndRowsUnderIt) {
  // The second run opens a CSV that already has its header, so only a row may be added: header
  // plus two rows is three lines.
  for (int run = 0; run < 2; ++run) {
    ReportFile file;
    QString error;
    // The upper-case extension still counts as CSV.
    ASSERT_TRUE(file.open("units.CSV", error)) << error.toStdString();
    EXPECT_TRUE(file.isCsv());
    Append(file, QString("00000%1").arg(run + 1));
  }
  const auto lines = Lines("units.CSV");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], UnitReportCsvHeader().toUtf8());
  EXPECT_TRUE(lines[1].contains(",COM1,,COM1,000001,6310,1,"));
  EXPECT_TRUE(lines[2].contains(",000002,"));
}

TEST(ReportFile, CsvSavedByASpreadsheetIsContinuedOnALineOfItsOwn) {
  QByteArray header = "\xEF\xBB\xBF";
  for (const QString& name : UnitReportCsvHeader().split(','))
    header += (header.size() > 3 ? ",\"" : "\"") + name.toUtf8() + "\"";
  const QByteArray saved = header + "\r\n2026-12-13T10:00:00.000Z,,COM1,,COM1,000001";
  Write("units.csv", saved);
  ReportFile file;
  QString error;
  ASSERT_TRUE(file.open("units.csv", error)) << error.toStdString();
  Append(file, "000002");
  const QByteArray now = Read("units.csv");
  // The saved bytes, whose last row has no line end, must stay unchanged and be followed by a
  // newline before the new row.
  EXPECT_TRUE(now.startsWith(saved + "\n")) << "the last row, saved without a line end, is kept";
  EXPECT_TRUE(Lines("units.csv").back().contains(",COM1,,COM1,000002,"));
}

TEST(ReportFile, WhatItMustNotWriteThroughOrUnderIsRefusedUntouched) {
  ASSERT_TRUE(QDir().mkdir("folder.jsonl"));
  Write("victim.txt", "keep me\n");
  // The link points at victim.txt; opening it must be refused, and victim.txt must keep its bytes.
  ASSERT_TRUE(QFile::link("victim.txt", "planted.jsonl"));
  ASSERT_EQ(mkfifo("pipe.jsonl", 0600), 0);
  // This CSV's header differs from the report's, so appending to it would mix two formats.
  Write("other.csv", "serial_number,network_number\n000001,11\n");
  struct Case {
    const char* path;
    const char* says;
  };
  const Case cases[] = {{"planted.jsonl", "symbolic link"},
                        {"folder.jsonl", "Is a directory"},
                        {"pipe.jsonl", "not a regular file"},
                        {"other.csv", "not this report's header"}};
  for (const Case& c : cases) {
    ReportFile file;
    QString error;
    EXPECT_FALSE(file.open(c.path, error)) << c.path;
    EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    // Each error starts with the path, so it names which file was refused.
    EXPECT_TRUE(error.startsWith(c.path)) << "names the file: " << error.toStdString();
  }
  EXPECT_EQ(Read("victim.txt"), "keep me\n");
  EXPECT_EQ(Read("other.csv"), "serial_number,network_number\n000001,11\n");
}

// A full disk (here a file size limit) cuts a line short: that line is lost, the next one
// starts on a line of its own and is whole.
TEST(ReportFile, ALineCutShortIsEndedBeforeTheNext) {
  // Forking keeps the file size limit and the ignored signal to the child; its exit code tells the
  // parent which step went wrong: 2 setup, 3 the cut append reported success, 4 the next append
  // failed.
  const pid_t child = fork();
  if (child == 0) {
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    ReportFile file;
    QString error;
    if (!file.open("cut.jsonl", error) || !file.append(Unit("000001"), error)) _exit(2);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit sits 40 bytes past the first line, so exactly 40 bytes of the second line get
    // written, the length checked on the cut line below.
    const rlimit small{static_cast<rlim_t>(QFileInfo("cut.jsonl").size() + 40), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    if (file.append(Unit("000002"), error)) _exit(3);  // cut short
    // With the limit lifted, the third append must end the cut line before writing, or its JSON
    // would run onto the fragment.
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(file.append(Unit("000003"), error) ? 0 : 4);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const auto lines = Lines("cut.jsonl");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(Serial(lines[0]), "000001");
  EXPECT_EQ(lines[1].size(), 40) << "the cut line";
  EXPECT_EQ(Serial(lines[2]), "000003");
}

TEST(ReportFile, LinesFromSeveralThreadsStayWhole) {
  ReportFile file;
  QString error;
  ASSERT_TRUE(file.open("threads.jsonl", error)) << error.toStdString();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&file, t] {
      // Serials are the thread index then i padded to five digits, e.g. t 2 and i 7 give 200007,
      // so all 80 are distinct.
      for (int i = 0; i < 20; ++i) Append(file, QString("%1%2").arg(t).arg(i, 5, 10, QChar('0')));
    });
  for (auto& t : threads) t.join();
  const auto lines = Lines("threads.jsonl");
  ASSERT_EQ(lines.size(), 80);
  QSet<QString> serials;
  for (const QByteArray& line : lines) serials.insert(Serial(line));
  // Eighty distinct serials from eighty lines means no two appends interleaved; torn lines would
  // share an empty serial.
  EXPECT_EQ(serials.size(), 80) << "every line parses on its own";
}
