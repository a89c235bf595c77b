// SPDX-License-Identifier: Apache-2.0
#include "HistoryView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "DesktopServices.h"
#include "Preferences.h"
#include "RunListing.h"
#include "SaveFile.h"
#include "WholeFile.h"

namespace {
// The columns the table shows, in this order; the rest, hidden, fill the detail.
const char* const kShown[] = {"started", "serial_number", "result", "station",
                              "slot",    "operator_name", "code",   "reason"};
// These columns are selected after kShown. The table hides them, and showDetail reads them by name
// from the selected row. Together with kShown's 8, the query returns 23 columns.
constexpr const char* kDetailColumns =
    "run_id, model, banner, port, program_version, profile_name, profile_sha256, csv_row, "
    "requested, written, read_back, mismatches, stored, verified, ended";
// This is the date edit's minimum, which it shows as "any date" through its special value text.
// filter() treats exactly this date as no date filter.
const QDate kAnyDate(2000, 1, 1);
// The newest runs the table holds at most: a server sends a result whole, and 100 000 runs
// would take seconds. The filters reach the others.
constexpr int kMaxRows = 1000;

// A value for a filter's SQL text: quoted, its quotes doubled.
QString literal(const QString& text) { return "'" + QString(text).replace("'", "''") + "'"; }

// Puts JSON on one line with a space after each comma before a key, so {"power":3,"x":1} becomes
// {"power":3, "x":1}. Empty text shows as "-", and text that is not JSON is shown unchanged.
QString pretty(const QString& json) {
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
  if (doc.isNull()) return json.isEmpty() ? QString("-") : json;
  return QString::fromUtf8(doc.toJson(QJsonDocument::Compact)).replace(",\"", ", \"");
}
}  // namespace

// The key includes its equals sign, as in "History=". An init.ini that cannot be read gives an
// empty string, and a value that is found is trimmed.
QString IniFileValue(const char* key) {
  std::string ini;
  if (ReadWholeFile(kIniFileName, ini, kMaxIniFileSize) != FileRead::Ok) return {};
  const std::optional<std::string> value = GetValue(ini, key);
  return value ? QString::fromStdString(*value).trimmed() : QString();
}

HistoryDestination HistoryOfIniFile() {
  const QString text = IniFileValue("History=");
  if (text.isEmpty()) return DefaultHistoryDestination();
  // Text that does not parse is passed on as the file name, so the window ends up showing the
  // store's own error when it fails to open.
  QString problem;
  const std::optional<HistoryDestination> d = ParseHistoryDestination(text, &problem);
  if (d) return *d;
  HistoryDestination asGiven;
  asGiven.file = text;
  return asGiven;
}

void ShowHistory(QWidget* parent, const QString& serialNumber) {
  // The window deletes itself when closed. A serial number fills the serial filter, whose
  // textChanged signal runs the query again.
  auto* view = new HistoryView(HistoryOfIniFile(), parent);
  view->setAttribute(Qt::WA_DeleteOnClose);
  if (!serialNumber.isEmpty()) view->showSerial(serialNumber);
  view->show();
}

HistoryView::HistoryView(const HistoryDestination& destination, QWidget* parent)
    : QDialog(parent), store_(std::make_unique<HistoryStore>(destination)) {
  setWindowTitle(tr("History"));
  resize(1000, 600);
  serial_ = new QLineEdit;
  serial_->setPlaceholderText(tr("any"));
  station_ = new QLineEdit;
  station_->setPlaceholderText(tr("any"));
  result_ = new QComboBox;
  result_->addItem(tr("any"), QString());
  for (const char* r : {kResultPass, kResultFail, kResultAborted, kResultUnfinished})
    result_->addItem(r, QString(r));
  since_ = new QDateEdit;
  since_->setCalendarPopup(true);
  since_->setMinimumDate(kAnyDate);
  since_->setSpecialValueText(tr("any date"));
  since_->setDate(kAnyDate);
  since_->setDisplayFormat("yyyy-MM-dd");
  auto* filters = new QHBoxLayout;
  auto* form = new QFormLayout;
  form->addRow(tr("Serial number:"), serial_);
  form->addRow(tr("Station:"), station_);
  auto* form2 = new QFormLayout;
  form2->addRow(tr("Result:"), result_);
  form2->addRow(tr("Since:"), since_);
  filters->addLayout(form);
  filters->addLayout(form2);
  auto* exportButton = new QPushButton(tr("Export to CSV..."));
  filters->addWidget(exportButton, 0, Qt::AlignBottom);

  table_ = new QTableView;
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  detail_ = new QPlainTextEdit;
  detail_->setReadOnly(true);
  problem_ = new QLabel;
  problem_->setWordWrap(true);
  problem_->hide();
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(table_);
  split->addWidget(detail_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(problem_);
  layout->addWidget(split);

  // When the open fails, the window shows only the error. model_ stays null, no signals are
  // connected, and applyFilter and showDetail return early.
  if (!store_->open()) {
    problem_->setText(store_->lastError());
    problem_->show();
    return;
  }
  model_ = new QSqlQueryModel(this);
  table_->setModel(model_);
  // The first query runs while the model has no record yet, so applyFilter orders it by started.
  applyFilter();
  // Only the first std::size(kShown) columns stay visible. The detail columns after them stay in
  // the model for showDetail.
  for (int c = static_cast<int>(std::size(kShown)); c < model_->columnCount(); ++c)
    table_->setColumnHidden(c, true);
  // A click on a heading sorts by that column in the database, both ways in turn.
  QHeaderView* header = table_->horizontalHeader();
  header->setSortIndicatorShown(true);
  header->setSectionsClickable(true);
  // Column 0 is started, so the table opens newest first. This is set before the connection below,
  // so it does not start a second query.
  header->setSortIndicator(0, Qt::DescendingOrder);
  header->setStretchLastSection(true);
  connect(header, &QHeaderView::sortIndicatorChanged, this, &HistoryView::applyFilter);
  connect(serial_, &QLineEdit::textChanged, this, &HistoryView::applyFilter);
  connect(station_, &QLineEdit::textChanged, this, &HistoryView::applyFilter);
  connect(result_, &QComboBox::currentIndexChanged, this, &HistoryView::applyFilter);
  connect(since_, &QDateEdit::dateChanged, this, &HistoryView::applyFilter);
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &HistoryView::showDetail);
  connect(exportButton, &QPushButton::clicked, this, &HistoryView::chooseExport);
}

// store_ is destroyed after this body, and QObject deletes its children only later still, so
// deleting the model here puts it first. On a failed open model_ is null, and deleting it does
// nothing.
HistoryView::~HistoryView() {
  // The model's queries end before the connection does.
  delete model_;
}

void HistoryView::showSerial(const QString& serialNumber) { serial_->setText(serialNumber); }

RunFilter HistoryView::filter() const {
  RunFilter f;
  // Blanks are removed and letters are upper-cased, as serial numbers are stored as keys, so " ab
  // 12" finds AB12.
  f.serialNumber = serial_->text().remove(' ').toUpper();
  f.station = station_->text().trimmed();
  f.result = result_->currentData().toString();
  // This is the chosen day's local midnight, converted to UTC in the stored format so it compares
  // as text with started. At UTC+2 it becomes 22:00 of the day before.
  if (since_->date() != kAnyDate)
    f.since = since_->date().startOfDay().toUTC().toString(Qt::ISODateWithMs);
  return f;
}

void HistoryView::applyFilter() {
  if (!model_) return;
  const RunFilter f = filter();
  QStringList where;
  // Each value goes through literal, so a quote in a filter is doubled rather than ending the SQL
  // string: a'b becomes 'a''b'.
  if (!f.serialNumber.isEmpty()) where << "serial_number = " + literal(f.serialNumber);
  if (!f.station.isEmpty()) where << "station = " + literal(f.station);
  if (!f.result.isEmpty()) where << "result = " + literal(f.result);
  if (!f.since.isEmpty()) where << "started >= " + literal(f.since);
  QStringList shown;
  for (const char* name : kShown) shown << name;
  QString sql = "SELECT " + shown.join(", ") + ", " + kDetailColumns + " FROM runs";
  if (!where.isEmpty()) sql += " WHERE " + where.join(" AND ");
  const QHeaderView* header = table_->horizontalHeader();
  // The clicked section is mapped to a field name of the current result. A section outside the
  // record gives an empty name, which falls back to started. run_id breaks ties, so equal values
  // keep a fixed order.
  const QString column = model_->record().fieldName(header->sortIndicatorSection());
  const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
  sql += " ORDER BY " + (column.isEmpty() ? QString("started") : column) +
         (ascending ? " ASC" : " DESC") + ", run_id LIMIT " + QString::number(kMaxRows);
  model_->setQuery(QSqlQuery(sql, store_->database()));
  while (model_->canFetchMore()) model_->fetchMore();
  const QString captions[] = {tr("Started (UTC)"), tr("Serial number"), tr("Result"), tr("Station"),
                              tr("Slot"),          tr("Operator"),      tr("Code"),   tr("Reason")};
  for (int c = 0; c < static_cast<int>(std::size(captions)); ++c)
    model_->setHeaderData(c, Qt::Horizontal, captions[c]);
  table_->resizeColumnsToContents();
  // A query error takes precedence. A result of exactly kMaxRows rows gets the notice even if
  // nothing was cut.
  if (model_->lastError().isValid()) {
    problem_->setText(model_->lastError().text());
    problem_->show();
  } else if (model_->rowCount() == kMaxRows) {
    problem_->setText(
        tr("The newest %1 runs are shown; narrow the filter for others.").arg(kMaxRows));
    problem_->show();
  } else {
    problem_->hide();
  }
  // The old run's detail is cleared, so an empty result shows none. Otherwise selecting row 0 lets
  // showDetail fill it in.
  detail_->clear();
  if (model_->rowCount() > 0) table_->selectRow(0);
}

QString HistoryView::detailText() const { return detail_->toPlainText(); }

void HistoryView::showDetail() {
  const int row = table_->currentIndex().row();
  if (!model_ || row < 0) return detail_->clear();
  const QSqlRecord r = model_->record(row);
  // Fields are read by name from the whole record, including the hidden detail columns.
  auto field = [&r](const char* name) { return r.value(name).toString(); };
  QString text = tr("Run %1 of %2 (model %3) on %4, port %5, profile %6 (SHA-256 %7)")
                     .arg(field("run_id"), field("serial_number"), field("model"), field("station"),
                          field("port"), field("profile_name"), field("profile_sha256"));
  text += "\n" + tr("Requested: %1").arg(pretty(field("requested")));
  text += "\n" + tr("Written: %1").arg(pretty(field("written")));
  text += "\n" + tr("Read back: %1").arg(pretty(field("read_back")));
  text += "\n" + tr("Mismatches: %1").arg(pretty(field("mismatches")));
  text += "\n" + tr("Ended: %1").arg(field("ended").isEmpty() ? "-" : field("ended"));
  detail_->setPlainText(text);
}

// The rows are asked of the store again with the same filter rather than taken from the table. The
// file uses CRLF line ends.
bool HistoryView::exportCsv(const QString& path, QString& error) {
  const auto runs = store_->runs(filter());
  if (!runs) {
    error = store_->lastError();
    return false;
  }
  std::string text = RunCsvHeader().toStdString() + "\r\n";
  for (const RunRecord& run : *runs) text += RunCsvRow(run).toStdString() + "\r\n";
  std::string refusal;
  if (ReplaceFile(path.toStdString(), text, &refusal)) return true;
  // ": " is added only when the file writer gave a reason, so the message never ends in a bare
  // colon.
  error = tr("Unable to write %1").arg(path) + (refusal.empty() ? "" : ": ") +
          QString::fromStdString(refusal);
  return false;
}

void HistoryView::chooseExport() {
  const QString path = ChooseSaveFile("history.csv", tr("CSV files (*.csv)"), "csv");
  // An empty path writes nothing. A successful export shows no message.
  if (path.isEmpty()) return;
  QString error;
  if (!exportCsv(path, error)) {
    problem_->setText(error);
    problem_->show();
  }
}
