// SPDX-License-Identifier: Apache-2.0
#include "Rssi.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
using Frame = RssiChartFrame;
// The dialog's fixed size; the status bar is placed against its bottom edge using the same
// numbers.
constexpr int kWidth = 804, kHeight = 548;
const QRect kBackground{8, 0, 785, 481};

// Reads a 0x00BBGGRR value low byte first: kRssiYellow 65535 (0xFFFF) gives red 255, green 255 and
// blue 0.
QColor FromColorRef(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Grid lines run 700 pixels from x 75, one every 35 pixels; the dBm labels step down by the same
// 35 so each stays beside its line.
constexpr int kGridLeft = 75, kGridWidth = 700, kGridStep = 35;
constexpr int kScaleLeft = 56, kScaleTextTop = 33;

// The label is parented to `parent`, which owns and deletes it; top alignment is always added to
// the alignment asked for.
QLabel* addLabel(QWidget* parent, const QString& text, const QRect& where,
                 Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setGeometry(where);
  return label;
}
}  // namespace

// The chart starts as InitialRssiChart, with no bar shown until the scan lays out the real channel
// count.
TRSSIForm::TRSSIForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      chart_(InitialRssiChart()) {
  setWindowTitle(tr("RSSI Data"));
  setFixedSize(kWidth, kHeight);
  // Centres the dialog on the primary screen's free area; with no screen the dialog stays where Qt
  // puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  QLabel* title = addLabel(this, tr("RSSI"), {9, 8, 711, 31}, Qt::AlignHCenter);
  QFont titleFont("Arial");
  titleFont.setPixelSize(24);
  title->setFont(titleFont);
  // Eleven labels from -45 to -95. The -45 label's top at 33 puts its 14-pixel box around the top
  // grid line at y 40. For example, -80 is the eighth label, at 33 + 7 * 35 = 278, beside the line
  // at 285.
  for (int dbm = 45, top = kScaleTextTop; dbm <= 95; dbm += 5, top += kGridStep)
    addLabel(this, QString("-%1").arg(dbm), {kScaleLeft, top, 24, 14});
  addLabel(this, tr("dBm"), {16, 208, 30, 14});
  addLabel(this, tr("RF Channels"), {9, 448, 776, 17}, Qt::AlignHCenter);

  CloseButton = new QPushButton(tr("Close"), this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(368, 496, 75, 25);
  // Goes through CloseProgram rather than close(), so BeforeClose runs before the window closes.
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseProgram(); });
  StatusBar1 = new PanelStatusBar(this);
  StatusBar1->setPanelCount(0);
  StatusBar1->setGeometry(0, kHeight - 19, kWidth, 19);
}

// BeforeClose runs first. close() then raises closeEvent, which runs OnClose only if the close is
// accepted.
void TRSSIForm::CloseProgram() {
  if (BeforeClose) BeforeClose();
  close();
}

void TRSSIForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.fillRect(kBackground, Qt::white);
  p.setPen(QPen(Qt::black, 1));
  // Lines at 40, 75, ... 390 (eleven of them); the base line at 425 is drawn next on its own.
  for (int top = Frame::topLineTop; top < Frame::baseTop; top += kGridStep)
    p.drawLine(kGridLeft, top, kGridLeft + kGridWidth - 1, top);
  p.drawLine(Frame::baseLeft, Frame::baseTop, Frame::baseLeft + Frame::baseWidth - 1,
             Frame::baseTop);
  // The vertical axis at x 80 runs from the top line to one pixel above the base line.
  p.drawLine(Frame::baseLeft, Frame::topLineTop, Frame::baseLeft, Frame::baseTop - 1);
  // Bars that are laid out but not yet read have height 0 and are skipped.
  for (const RssiBarShape& bar : chart_.bars)
    if (bar.visible && bar.height > 0)
      p.fillRect(bar.left, bar.top, bar.width, bar.height, FromColorRef(bar.color));
  QFont small = font();
  small.setPixelSize(9);
  p.setFont(small);
  for (std::size_t i = 0; i < chart_.labels.size(); ++i) {
    const RssiLabel& label = chart_.labels[i];
    if (!label.visible) continue;
    // The label box is 10 pixels wide; two digits spill over it evenly on both sides.
    const QRect box(label.left - 5, Frame::labelTop, Frame::labelWidth + 10, 12);
    // Labels are numbered from 1, so Bar1, which carries channel 0, is marked "1".
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
  }
}

void TRSSIForm::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // OnClose runs only when the close was accepted; QDialog accepts it unless something ignores the
  // event.
  if (event->isAccepted() && OnClose) OnClose();
}
