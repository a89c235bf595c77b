// SPDX-License-Identifier: Apache-2.0
#pragma once
// The gauge control: a value between a minimum and a maximum shown as a percentage, drawn as
// text only, a horizontal or vertical bar, a pie or a needle dial, with the percentage text
// drawn inverted over whatever lies under it.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>

enum TCGaugeKind { gkText = 0, gkHorizontalBar = 1, gkVerticalBar = 2, gkPie = 3, gkNeedle = 4 };
enum TBorderStyle { bsNone, bsSingle };

class TCGauge : public QWidget {
  Q_OBJECT
 public:
  explicit TCGauge(QWidget* parent = nullptr);

  int32_t MinValue() const { return fMinValue; }
  int32_t MaxValue() const { return fMaxValue; }
  int32_t Progress() const { return fProgress; }
  TCGaugeKind Kind() const { return fKind; }
  bool ShowText() const { return fShowText; }
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  QColor ForeColor() const { return fForeColor; }
  QColor BackColor() const { return fBackColor; }

  void SetProgress(int32_t value);
  void AddProgress(int32_t delta);
  void SeTCGaugeKind(TCGaugeKind kind);
  void SetShowText(bool show);
  void SetBorderStyle(TBorderStyle style);
  void SetForeColor(const QColor& color);
  void SetBackColor(const QColor& color);
  // An inverted range is refused with a message box; the result says whether it was taken.
  bool SetMinValue(int32_t value);
  bool SetMaxValue(int32_t value);

  int GetPercentDone() const;
  // The control as it is painted, at its current size.
  QImage Paint() const;

  QSize sizeHint() const override { return {100, 100}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect paintRect() const;
  void paintBar(QPainter& p, const QRect& r) const;
  void paintPie(QPainter& p, const QRect& r) const;
  void paintNeedle(QPainter& p, const QRect& r) const;
  void xorText(QImage& image, const QRect& r) const;

  int32_t fMinValue = 0;
  int32_t fMaxValue = 100;
  int32_t fProgress = 0;
  TCGaugeKind fKind = gkHorizontalBar;
  bool fShowText = true;
  TBorderStyle fBorderStyle = bsSingle;
  QColor fForeColor = Qt::black;
  QColor fBackColor = Qt::white;
};
