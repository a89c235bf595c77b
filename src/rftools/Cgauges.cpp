// SPDX-License-Identifier: Apache-2.0
#include "Cgauges.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "MessageBox.h"

namespace {
constexpr double kPi = std::numbers::pi;

// Direction of a point seen from the centre, in degrees counter-clockwise from three o'clock.
double directionOf(QPointF point, QPointF centre) {
  return std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / kPi;
}
}  // namespace

TCGauge::TCGauge(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(100, 100);
}

void TCGauge::SetProgress(int32_t value) {
  const int32_t clamped = std::clamp(value, fMinValue, fMaxValue);
  if (clamped == fProgress) return;
  const int before = GetPercentDone();
  fProgress = clamped;
  if (GetPercentDone() != before) update();
}

void TCGauge::AddProgress(int32_t delta) {
  // Summed wide so that a large delta saturates at the range's end instead of wrapping.
  const int64_t sum = int64_t{fProgress} + delta;
  SetProgress(static_cast<int32_t>(std::clamp<int64_t>(sum, fMinValue, fMaxValue)));
  update();
}

void TCGauge::SeTCGaugeKind(TCGaugeKind kind) {
  if (kind == fKind) return;
  fKind = kind;
  update();
}

void TCGauge::SetShowText(bool show) {
  if (show == fShowText) return;
  fShowText = show;
  update();
}

void TCGauge::SetBorderStyle(TBorderStyle style) {
  if (style == fBorderStyle) return;
  fBorderStyle = style;
  update();
}

void TCGauge::SetForeColor(const QColor& color) {
  if (color == fForeColor) return;
  fForeColor = color;
  update();
}

void TCGauge::SetBackColor(const QColor& color) {
  if (color == fBackColor) return;
  fBackColor = color;
  update();
}

bool TCGauge::SetMinValue(int32_t value) {
  if (value > fMaxValue) {
    ShowMessage(tr("Gauge minimum %1 cannot be above its maximum %2").arg(value).arg(fMaxValue),
                tr("Gauge Error"));
    return false;
  }
  if (value == fMinValue) return true;
  fMinValue = value;
  fProgress = std::max(fProgress, fMinValue);
  update();
  return true;
}

bool TCGauge::SetMaxValue(int32_t value) {
  if (value < fMinValue) {
    ShowMessage(tr("Gauge maximum %1 cannot be below its minimum %2").arg(value).arg(fMinValue),
                tr("Gauge Error"));
    return false;
  }
  if (value == fMaxValue) return true;
  fMaxValue = value;
  fProgress = std::min(fProgress, fMaxValue);
  update();
  return true;
}

int TCGauge::GetPercentDone() const {
  const int64_t range = int64_t{fMaxValue} - fMinValue;
  if (range == 0) return 0;
  return static_cast<int>(100 * (int64_t{fProgress} - fMinValue) / range);
}

QRect TCGauge::paintRect() const {
  return fBorderStyle == bsSingle ? rect().adjusted(1, 1, -1, -1) : rect();
}

QImage TCGauge::Paint() const {
  // The image starts black, so outside the paint rectangle the single border shows black.
  QImage image(size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QImage overlay(size(), QImage::Format_RGB32);
  overlay.fill(Qt::black);
  const QRect r = paintRect();
  {
    QPainter p(&overlay);
    switch (fKind) {
      case gkText: p.fillRect(r, fBackColor); break;
      case gkHorizontalBar:
      case gkVerticalBar: paintBar(p, r); break;
      case gkPie: paintPie(p, r); break;
      case gkNeedle: paintNeedle(p, r); break;
    }
  }
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(0, 0, overlay);
  }
  if (fShowText) xorText(image, r);
  return image;
}

void TCGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Paint());
}

void TCGauge::paintBar(QPainter& p, const QRect& r) const {
  p.fillRect(r, fBackColor);
  const int w = r.width();
  const int h = r.height();
  if (fKind == gkHorizontalBar) {
    const int fill = std::min(w * GetPercentDone() / 100, w);
    if (fill > 0) p.fillRect(QRect(r.left(), r.top(), fill, h), fForeColor);
  } else {
    // A full bar still leaves the top row of the paint rectangle unfilled.
    int fill = h * GetPercentDone() / 100;
    if (fill >= h) fill = h - 1;
    if (fill > 0) p.fillRect(QRect(r.left(), r.bottom() - fill + 1, w, fill), fForeColor);
  }
}

void TCGauge::paintPie(QPainter& p, const QRect& r) const {
  p.fillRect(r, palette().color(backgroundRole()));
  // The outline of a 1-pixel pen covers one pixel beyond a rectangle's width and height.
  const QRectF box(r.left(), r.top(), r.width() - 1, r.height() - 1);
  p.setPen(QPen(fForeColor, 1));
  p.setBrush(fBackColor);
  p.drawEllipse(box);
  const int percent = GetPercentDone();
  if (percent <= 0) return;

  // The sector runs counter-clockwise from the radial through the start point to the radial
  // through the top point, so its free edge moves round as the percentage grows.
  const int midX = (r.right() + 1) / 2;
  const int midY = (r.bottom() + 1) / 2;
  const double angle = kPi * (percent * 0.02 + 0.5);
  const QPointF start(std::floor(midX * (1 - std::cos(angle))),
                      std::floor(midY * (1 - std::sin(angle))));
  const QPointF top(midX, 0);
  double span = directionOf(top, box.center()) - directionOf(start, box.center());
  while (span <= 0) span += 360;
  // At 100 % rounding can leave the two radials a pixel apart; a full gauge is a full disc.
  if (percent >= 100) span = 360;
  p.setBrush(fForeColor);
  p.drawPie(box, qRound(directionOf(start, box.center()) * 16), qRound(span * 16));
}

void TCGauge::paintNeedle(QPainter& p, const QRect& r) const {
  p.fillRect(r, palette().color(backgroundRole()));
  const int w = r.right() + 1;
  const int h = r.bottom() + 1;
  // The dial is the upper half of an ellipse twice the paint rectangle's height, its chord
  // on the last row of the paint rectangle.
  const QRectF box(r.left(), r.top(), w - 1 - r.left(), 2 * h - 2 - r.top());
  p.setPen(QPen(fForeColor, 1));
  p.setBrush(fBackColor);
  p.save();
  p.setClipRect(r);
  p.drawChord(box, 0, 180 * 16);
  p.restore();
  p.drawLine(QPoint(r.left(), h), QPoint(r.left() + w - 1, h));

  const int percent = GetPercentDone();
  if (percent <= 0) return;
  const int midX = width() / 2;
  const int base = r.bottom();
  const double a = kPi * percent * 0.01;
  const QPoint tip(static_cast<int>(std::floor(midX * (1 - std::cos(a)))),
                   static_cast<int>(std::floor(base * (1 - std::sin(a)))));
  p.drawLine(QPoint(midX, base), tip);
}

void TCGauge::xorText(QImage& image, const QRect& r) const {
  const QString text = QString::number(GetPercentDone()) + "%";
  // Without anti-aliasing every text pixel is pure white, so XOR gives exact inverse colours.
  QFont f = font();
  f.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(f);
  const int tw = metrics.horizontalAdvance(text);
  const int th = metrics.height();
  const QRect textBox(r.left() + (r.width() - tw) / 2, r.top() + (r.height() - th) / 2, tw, th);

  QImage scratch(image.size(), QImage::Format_RGB32);
  scratch.fill(Qt::black);
  {
    QPainter p(&scratch);
    p.setClipRect(r);
    p.setFont(f);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, text);
  }
  QPainter p(&image);
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.drawImage(0, 0, scratch);
}
