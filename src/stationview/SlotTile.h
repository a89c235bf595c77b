// SPDX-License-Identifier: Apache-2.0
#pragma once
// One slot of the station on screen: its name, what it is doing with a progress bar, the radio
// on it, how long the unit has taken, and the last result in large text with an icon and a
// colour, the word and the icon's shape telling PASS from FAIL without the colour.
#include <QDateTime>
#include <QFrame>

#include "Station.h"

class QLabel;
class QProgressBar;

class SlotTile : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 280;

  explicit SlotTile(QWidget* parent = nullptr);

  void showSlot(const SlotView& slot);
  // The elapsed time of a unit in progress, as of now.
  void tick(const QDateTime& now);
  const SlotView& slot() const { return slot_; }

  // For tests: the texts a user reads on the tile.
  QString stateText() const;
  QString radioText() const;
  QString elapsedText() const;
  QString resultText() const;
  QString reasonText() const;
  bool progressShown() const;

 signals:
  // A click on a tile that shows a result, or Space or Enter on it from the keyboard.
  void resultClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fixHeight();
  void showProgress();
  void showResult();
  void paint(const QColor& background, const QColor& text);

  SlotView slot_;
  QLabel* name_;
  QLabel* state_;
  QProgressBar* progress_;
  QLabel* radio_;
  QLabel* elapsed_;
  QLabel* icon_;
  QLabel* result_;
  QLabel* reason_;
};
