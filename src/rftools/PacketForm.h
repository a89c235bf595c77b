// SPDX-License-Identifier: Apache-2.0
#pragma once
// A packet-success window: a tall bar gauge with its percent scale and a Done button. Closing
// the window (Done or the close box) runs OnClose, which stops the test.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "Cgauges.h"

struct PacketFormLayout {
  const char* caption;
  int width;
  QPoint position;
  int barLeft;
  QColor barColor;
  int scaleLeft, hundredLeft, zeroLeft;
  const char* packetsCaption;
  int packetsTop;
};

class TPacketForm : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TPacketForm)

 public:
  TPacketForm(const PacketFormLayout& layout, QWidget* parent);

  TCGauge* CGauge1;
  QPushButton* Button1;
  std::function<void()> OnClose;

  // Scale ticks left of the bar: a 10-pixel line ending at x for y = firstY, firstY + 50, ...
  // below 550. Kept until the window is made again, so a repaint keeps them.
  void DrawScaleTicks(int x, int firstY);
  bool hasScaleTicks() const { return tickX_ >= 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  int tickX_ = -1, tickFirstY_ = 0;
};
