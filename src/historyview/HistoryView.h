// SPDX-License-Identifier: Apache-2.0
#pragma once
// View > History: the unit history's runs in a table (newest first; a click on a column
// heading sorts by it), narrowed by serial number, result, station and date, the selected
// run's settings (requested, written, read back) below, and Export to CSV. The table reads
// the history page by page as it scrolls, so a history of any length opens at once.
#include <QDialog>
#include <memory>

#include "HistoryStore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSqlQueryModel;
class QTableView;

// The history init.ini names (History=), or history.sqlite beside it; a malformed name is
// given as it stands, and the window says why it cannot be opened.
HistoryDestination HistoryOfIniFile();
// init.ini's Station= and Operator=: the bench's name in the history and who works at it.
QString IniFileValue(const char* key);
// View > History: a window of its own that closes itself.
void ShowHistory(QWidget* parent, const QString& serialNumber = {});

class HistoryView : public QDialog {
  Q_OBJECT

 public:
  // Opens the history on this thread; a history that cannot be opened is said in the window.
  explicit HistoryView(const HistoryDestination& destination, QWidget* parent = nullptr);
  ~HistoryView() override;

  // Shows only the runs of this serial number (the station's finished tile).
  void showSerial(const QString& serialNumber);
  // Writes the runs shown as CSV; false with the reason.
  bool exportCsv(const QString& path, QString& error);
  // Export to CSV...: the save dialog, then the file; a failure is said in the window.
  void chooseExport();

  // For tests and the benchmark.
  QTableView* table() const { return table_; }
  QString detailText() const;
  RunFilter filter() const;

 private:
  void applyFilter();
  void showDetail();

  std::unique_ptr<HistoryStore> store_;
  QSqlQueryModel* model_ = nullptr;
  QLineEdit* serial_;
  QLineEdit* station_;
  QComboBox* result_;
  QDateEdit* since_;
  QTableView* table_;
  QPlainTextEdit* detail_;
  QLabel* problem_;
};
