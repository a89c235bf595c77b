// SPDX-License-Identifier: Apache-2.0
// View > History over a history on either database: the table narrowed by each filter and
// sorted by a heading, a run's settings in the detail, and Export to CSV.
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <fstream>
#include <sstream>

#include "DesktopServices.h"
#include "HistoryFixture.h"
#include "HistoryView.h"

namespace {
QStringList column(QTableView* table, int c) {
  QStringList values;
  for (int r = 0; r < table->model()->rowCount(); ++r)
    values << table->model()->index(r, c).data().toString();
  return values;
}
}  // namespace

// The three runs are written through the store for the chosen database, then the same view is
// narrowed by each filter, sorted by a heading, asked for one run's detail and exported.
TEST_P(HistoryTest, TheHistoryViewFiltersSortsShowsARunAndExports) {
  const HistoryDestination d = fresh();
  {
    // The store lives only in this block, so it has gone out of scope before the view below opens
    // the same destination.
    HistoryStore store(d);
    ASSERT_TRUE(store.open()) << store.lastError().toStdString();
    struct Run {
      const char* station;
      const char* serial;
      const char* result;
      int code;
    } runs[] = {{"bench1", "0A1B2C", kResultPass, 0},
                {"bench2", "0D0E0F", kResultFail, 76},
                {"bench2", "0A1B2C", kResultPass, 0}};
    int minute = 0;
    for (const Run& r : runs) {
      RunRecord run = SampleRun(r.station, r.serial, R"({"hop_duration":120,"power":3})");
      // The minute is raised before it is used and padded to two digits, so the runs start at
      // 08:01, 08:02 and 08:03 and the third one is the newest.
      run.started = QString("2026-12-13T08:%1:00.000Z").arg(++minute, 2, 10, QChar('0'));
      ASSERT_TRUE(store.beginRun(run));
      ASSERT_TRUE(store.endRun(Ended(run, r.result, r.code)));
    }
  }
  // The third run, started at 08:03, is bench2 with serial 0A1B2C, so it heads the newest-first
  // order checked below.
  HistoryView view(d);
  view.show();
  QTableView* table = view.table();
  ASSERT_NE(table->model(), nullptr);
  // Newest first.
  EXPECT_EQ(column(table, 1), (QStringList{"0A1B2C", "0D0E0F", "0A1B2C"}));
  EXPECT_EQ(column(table, 3), (QStringList{"bench2", "bench2", "bench1"}));

  // The serial box is taken as the first QLineEdit child and the station box as the second, so the
  // order of the line edits in the view matters here.
  auto* serial = view.findChildren<QLineEdit*>().at(0);
  auto* station = view.findChildren<QLineEdit*>().at(1);
  auto* result = view.findChild<QComboBox*>();
  auto* since = view.findChild<QDateEdit*>();
  // Lower case with spaces still matches 0A1B2C: both runs with that serial stay, from bench2 and
  // bench1, while 0D0E0F drops out.
  serial->setText("0a 1b 2c");
  EXPECT_EQ(column(table, 3), (QStringList{"bench2", "bench1"}));
  // The filters combine: serial and station together leave only the bench2 run of 0A1B2C.
  station->setText("bench2");
  EXPECT_EQ(table->model()->rowCount(), 1);
  serial->clear();
  result->setCurrentIndex(result->findData(QString(kResultFail)));
  EXPECT_EQ(column(table, 1), QStringList{"0D0E0F"});
  // Index 0 lifts the result filter again, as the count of three rows further down shows once the
  // date and station are cleared.
  result->setCurrentIndex(0);
  // Every run started on 13 December, so a start date of the 14th leaves no row.
  since->setDate(QDate(2026, 12, 14));
  EXPECT_EQ(table->model()->rowCount(), 0);
  since->setDate(since->minimumDate());
  station->clear();
  EXPECT_EQ(table->model()->rowCount(), 3);

  // Ascending by serial puts both 0A1B2C runs ahead of 0D0E0F.
  table->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
  EXPECT_EQ(column(table, 1), (QStringList{"0A1B2C", "0A1B2C", "0D0E0F"}));

  // After the ascending sort, row 2 is the failed 0D0E0F run, so the detail shows its settings
  // with the JSON laid out with a space after each comma.
  table->selectRow(2);
  EXPECT_TRUE(view.detailText().contains(R"(Requested: {"hop_duration":120, "power":3})"))
      << view.detailText().toStdString();
  EXPECT_TRUE(view.detailText().contains("0D0E0F"));

  // The save chooser answers "runs.csv" instead of opening a dialog, so the export goes to that
  // file in the working directory.
  SetSaveFileChooser([](const QString&) { return QString("runs.csv"); });
  view.chooseExport();
  std::ifstream file("runs.csv");
  std::stringstream text;
  text << file.rdbuf();
  // The file is split on CRLF with empty pieces dropped, so one header line and three run lines
  // give four.
  const QStringList lines = QString::fromStdString(text.str()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("run_id,serial_number,"));
}

// Every test of the suite runs once on SQLite and once on Postgres, each instance named by
// DriverName.
INSTANTIATE_TEST_SUITE_P(Drivers, HistoryTest, testing::Values(Driver::Sqlite, Driver::Postgres),
                         DriverName);
