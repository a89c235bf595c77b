// SPDX-License-Identifier: Apache-2.0
#include "PacketForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

namespace {
// Every packet window has this height. Done sits 33 pixels above the bottom edge.
constexpr int kHeight = 591;
// The bar spans 10 to 510, 500 pixels, so each percent is 5 pixels, the same spacing as the scale
// labels.
constexpr int kBarTop = 10, kBarWidth = 40, kBarHeight = 500;
// With a first y of 10, ticks fall at 10, 60 and so on to 510: eleven ticks, one for each tens
// label.
constexpr int kTickLength = 10, kTickStep = 50, kTickEnd = 550;

void addLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  // The label is sized to its text before it is placed, since only its position is set here.
  label->adjustSize();
  label->move(left, top);
}

void addCentredLabel(QWidget* parent, const QString& text, int top) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignHCenter);
  // The label spans the full window width so the horizontal centring centres it in the window.
  label->setGeometry(0, top, parent->width(), label->sizeHint().height());
}
}  // namespace

TPacketForm::TPacketForm(const PacketFormLayout& layout, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(tr(layout.caption));
  setFixedSize(layout.width, kHeight);
  move(layout.position);

  CGauge1 = new TCGauge(this);
  CGauge1->setObjectName("CGauge1");
  CGauge1->SeTCGaugeKind(gkVerticalBar);
  CGauge1->SetForeColor(layout.barColor);
  CGauge1->setGeometry(layout.barLeft, kBarTop, kBarWidth, kBarHeight);

  // "100" at 5, "90" at 55 ... "0" at 500, level with the ticks.
  for (int percent = 100; percent >= 0; percent -= 10) {
    const int left = percent == 100 ? layout.hundredLeft
                     : percent == 0 ? layout.zeroLeft
                                    : layout.scaleLeft;
    // Example: 90 lands at 5 + 10 × 5 = 55. The formula would put 0 at 505, so 0 is placed at 500.
    const int top = percent == 0 ? 500 : 5 + (100 - percent) * 5;
    addLabel(this, QString::number(percent), left, top);
  }
  addCentredLabel(this, tr("Percent Good"), 515);
  addCentredLabel(this, tr(layout.packetsCaption), layout.packetsTop);

  Button1 = new QPushButton(tr("Done"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry((layout.width - 75) / 2, kHeight - 33, 75, 25);
  // Done closes the window, which goes through closeEvent and so runs OnClose.
  connect(Button1, &QPushButton::clicked, this, &QWidget::close);

  // The window starts disabled. The controller enables it just before showing it and disables it
  // again on a stop.
  setEnabled(false);
}

void TPacketForm::DrawScaleTicks(int x, int firstY) {
  tickX_ = x;
  tickFirstY_ = firstY;
  // Only a repaint is scheduled here. The ticks are drawn in paintEvent from the stored position.
  update();
}

void TPacketForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (tickX_ < 0) return;
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  for (int y = tickFirstY_; y < kTickEnd; y += kTickStep)
    p.drawLine(tickX_ - kTickLength, y, tickX_, y);
}

void TPacketForm::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // OnClose runs only for an accepted close, so a close the base dialog ignores does not stop the
  // test.
  if (event->isAccepted() && OnClose) OnClose();
}
