// SPDX-License-Identifier: Apache-2.0
#include "StationView.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "DesktopServices.h"
#include "HistoryView.h"
#include "MessageBox.h"
#include "SaveFile.h"
#include "SlotTile.h"
#include "StationTexts.h"

namespace {
// Once a second, the tiles' elapsed times and the per-hour counter are refreshed.
constexpr int kTickMs = 1000;
constexpr int kSpacing = 8;

QLabel* counterLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.5);
  font.setBold(true);
  label->setFont(font);
  return label;
}
}  // namespace

StationView::StationView(QWidget* parent) : QWidget(parent) {
  setObjectName("StationView");
  auto* bar = new QWidget(this);
  buildCounters(bar);
  notice_ = new QLabel(this);
  notice_->setWordWrap(true);
  notice_->hide();

  // Made without a parent: `setWidget` gives the scroll area ownership of it.
  grid_ = new QWidget;
  gridLayout_ = new QGridLayout(grid_);
  gridLayout_->setSpacing(kSpacing);
  gridLayout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(grid_);
  // With the horizontal scroll bar off, the grid's width follows the view, and `reflow` decides
  // the columns.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAccessibleName(tr("Slots"));
  // The view watches the scroll area's resize events to re-lay the tiles.
  scroll_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar);
  layout->addWidget(notice_);
  layout->addWidget(scroll_, 1);

  connect(&station_, &Station::slotAdded, this, [this](int index) { addTile(index); });
  connect(&station_, &Station::slotChanged, this, [this](int index) { showSlot(index); });
  connect(&station_, &Station::unitReported, this, [this](const UnitReport& unit) {
    units_.push_back(unit);
    showCounts();
  });
  connect(&station_, &Station::notice, this, [this](const QString& text) {
    notice_->setText(text);
    notice_->show();
  });
  connect(&station_, &Station::stopped, this, [this] { stationStopped(); });
  clock_.setInterval(kTickMs);
  connect(&clock_, &QTimer::timeout, this, [this] { tick(); });
  // Sets the counters' texts before any station runs; the per-hour rate stays 0 while `run_` is
  // not started.
  showCounts();
}

void StationView::buildCounters(QWidget* bar) {
  passed_ = counterLabel(bar);
  failed_ = counterLabel(bar);
  inProgress_ = counterLabel(bar);
  perHour_ = counterLabel(bar);
  exportButton_ = new QPushButton(tr("&Export Report..."), bar);
  leaveButton_ = new QPushButton(tr("&Leave Station"), bar);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  for (QLabel* counter : {passed_, failed_, inProgress_, perHour_}) {
    row->addWidget(counter);
    row->addSpacing(2 * kSpacing);
  }
  row->addStretch(1);
  row->addWidget(exportButton_);
  row->addWidget(leaveButton_);
  connect(exportButton_, &QPushButton::clicked, this, [this] { exportReport(); });
  connect(leaveButton_, &QPushButton::clicked, this, [this] { leave(); });
}

bool StationView::start(const Station::Inputs& inputs, QString& error) {
  // On failure `error` holds the reason, and neither the run timer nor the clock starts.
  if (!station_.start(inputs, error)) return false;
  run_.start();
  clock_.start();
  // Slots the station made before this view listened.
  for (int i = static_cast<int>(tiles_.size()); i < static_cast<int>(station_.slotViews().size());
       ++i)
    addTile(i);
  showCounts();
  return true;
}

void StationView::addTile(int index) {
  // Tiles are created up to `index`, so a tile's position in `tiles_` is always its slot's index,
  // even when signals arrive out of order.
  while (static_cast<int>(tiles_.size()) <= index) {
    auto* tile = new SlotTile(grid_);
    // The tile pointer is captured; `showUnitReport` reads the tile's current slot when clicked,
    // not the slot at creation.
    connect(tile, &SlotTile::resultClicked, this, [this, tile] { showUnitReport(tile); });
    tiles_.push_back(tile);
  }
  showSlot(index);
  reflow();
}

void StationView::showSlot(int index) {
  const std::vector<SlotView>& views = station_.slotViews();
  // Indices outside the station's slots are ignored.
  if (index < 0 || index >= static_cast<int>(views.size())) return;
  if (index >= static_cast<int>(tiles_.size())) {
    // `addTile` creates the missing tiles and calls `showSlot` again, which then finds the tile.
    addTile(index);
    return;
  }
  tiles_[index]->showSlot(views[index]);
  showCounts();
}

// A unit that was read opens its history (this run and every earlier one, on any bench); one
// that never gave its serial number shows its report.
void StationView::showUnitReport(const SlotTile* tile) {
  const UnitReport& unit = tile->slot().last;
  // Opens the radio's history for a known serial number; otherwise shows the single report as
  // text.
  if (!unit.serialNumber.isEmpty()) return ShowHistory(this, unit.serialNumber);
  ShowMessage(UnitReportText(unit), tr("Unit %1 on %2").arg(unit.serialNumber, unit.slot));
}

void StationView::showCounts() {
  const StationCounts counts = station_.counts();
  const int perHour =
      run_.isValid() ? UnitsPerHour(counts.passed + counts.failed, run_.elapsed()) : 0;
  const std::pair<QLabel*, QString> counters[] = {
      {passed_, tr("Passed: %1").arg(counts.passed)},
      {failed_, tr("Failed: %1").arg(counts.failed)},
      {inProgress_, tr("In progress: %1").arg(counts.inProgress)},
      {perHour_, tr("Units per hour: %1").arg(perHour)}};
  for (const auto& [label, text] : counters) {
    label->setText(text);
    // The accessible name is set with the same text, so a screen reader reads the current count.
    label->setAccessibleName(text);
  }
}

void StationView::tick() {
  const QDateTime now = QDateTime::currentDateTime();
  for (SlotTile* tile : tiles_) tile->tick(now);
  showCounts();
}

bool StationView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_ && event->type() == QEvent::Resize) reflow();
  // The event is not consumed, so the scroll area still resizes as usual.
  return QWidget::eventFilter(watched, event);
}

// As many tiles to a row as the width takes; the rows grow downwards and scroll. The width is
// taken as if the scroll bar were shown, so that its coming and going does not change the rows.
void StationView::reflow() {
  const QMargins margins = gridLayout_->contentsMargins();
  // The vertical scroll bar's width is always subtracted, so the column count is the same with or
  // without the bar.
  const int width = scroll_->width() - 2 * scroll_->frameWidth() -
                    scroll_->verticalScrollBar()->sizeHint().width() - margins.left() -
                    margins.right();
  // Each column needs a tile width plus one spacing, and the last needs no spacing; hence `width +
  // kSpacing`. Example: 900 px gives 908 / 288 = 3 columns. At least one column even when narrower
  // than a tile.
  const int columns = std::max(1, (width + kSpacing) / (SlotTile::kWidth + kSpacing));
  // Nothing to do when the column count is unchanged and every tile is already in the layout.
  if (columns == columns_ && gridLayout_->count() == static_cast<int>(tiles_.size())) return;
  columns_ = columns;
  for (SlotTile* tile : tiles_) gridLayout_->removeWidget(tile);
  for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
    gridLayout_->addWidget(tiles_[i], i / columns, i % columns);
    // Tiles are created hidden under `grid_`, and are shown once placed.
    tiles_[i]->show();
  }
}

bool StationView::leave() {
  // A second call, while a stop is already under way, does nothing more and reports success.
  if (leaving_) return true;
  const int inFlight = station_.counts().inProgress;
  // Asks for confirmation only when units would be interrupted; declining leaves the station
  // running and returns false.
  if (station_.running() && inFlight > 0 &&
      ShowMessage(tr("Units in progress: %1. Stop the station? Each unit finishes its current "
                     "exchange and is reported as interrupted.")
                      .arg(inFlight),
                  tr("Leave Station"), MB_YESNO) != IDYES)
    return false;
  leaving_ = true;
  leaveButton_->setEnabled(false);
  if (!station_.running()) {
    // With the station already stopped, no stopped signal would finish the leave, so it is done
    // here.
    stationStopped();
    return true;
  }
  station_.stop();
  return true;
}

void StationView::stationStopped() {
  clock_.stop();
  showCounts();
  // `finished` is emitted once, and only after a leave. A stop that was not asked for by leaving
  // only stops the clock and updates the counters.
  if (!leaving_ || finished_) return;
  finished_ = true;
  emit finished();
}

void StationView::exportReport() {
  const QString path =
      ChooseSaveFile("station-report.csv", tr("CSV files (*.csv);;All files (*)"), "csv");
  if (path.isEmpty()) return;
  std::string refusal;
  // Exports every unit reported since this view was made, in the order they were reported. The
  // path is encoded for the file system.
  if (!ReplaceFile(QFile::encodeName(path).toStdString(), StationReportCsv(units_).toStdString(),
                   &refusal))
    ShowMessage(refusal.empty() ? tr("The report could not be written to %1.").arg(path)
                                : QString::fromStdString(refusal),
                tr("Export Report"));
}

QString StationView::countersText() const {
  return QStringList{passed_->text(), failed_->text(), inProgress_->text(), perHour_->text()}.join(
      " | ");
}

QString StationView::noticeText() const {
  // `isVisibleTo` lets tests read the notice without the view on screen. A notice never received
  // reads as empty.
  return notice_->isVisibleTo(this) ? notice_->text() : "";
}
