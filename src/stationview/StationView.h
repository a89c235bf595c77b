// SPDX-License-Identifier: Apache-2.0
#pragma once
// The station on screen: a tile per slot in a grid that reflows with the width, the counters,
// the report export, and leaving. It binds and shows what its Station says and decides nothing
// about the units itself.
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "Station.h"
#include "UnitTally.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class SlotTile;

class StationView : public QWidget {
  Q_OBJECT

 public:
  explicit StationView(QWidget* parent = nullptr);

  // Starts the station; false with the reason when an input cannot be used.
  bool start(const Station::Inputs& inputs, QString& error);
  // Leaving: with units in flight the user is asked first; then the station stops (each unit
  // finishes its exchange and is reported interrupted) and finished() follows. False, with
  // nothing changed, when the user chooses to stay.
  bool leave();
  bool leaving() const { return leaving_; }

  Station& station() { return station_; }
  const std::vector<SlotTile*>& tiles() const { return tiles_; }
  int columns() const { return columns_; }
  // For tests: the counters as a user reads them, and the one-line notice.
  QString countersText() const;
  QString noticeText() const;

  // Saves the units reported in this run as a CSV file the user names.
  void exportReport();

 signals:
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildCounters(QWidget* bar);
  void addTile(int index);
  void showSlot(int index);
  void showUnitReport(const SlotTile* tile);
  void showCounts();
  void tick();
  void reflow();
  void stationStopped();

  Station station_;
  std::vector<SlotTile*> tiles_;
  std::vector<UnitReport> units_;  // every unit reported in this run, for the export
  UnitTally tally_;                // the counters: radios, not visits
  QElapsedTimer run_;
  QTimer clock_;
  QScrollArea* scroll_;
  QWidget* grid_;
  QGridLayout* gridLayout_;
  int columns_ = 0;
  QLabel* passed_;
  QLabel* failed_;
  QLabel* inProgress_;
  QLabel* perHour_;
  QLabel* notice_;
  QLabel* recordBanner_;  // stays while the station's report cannot be written
  QPushButton* exportButton_;
  QPushButton* leaveButton_;
  bool leaving_ = false;
  bool finished_ = false;
};
