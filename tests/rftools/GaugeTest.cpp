// SPDX-License-Identifier: Apache-2.0
// The gauge as a user sees it: rendered offscreen and checked at the pixels its geometry fixes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

#include "Cgauges.h"
#include "MessageBox.h"

namespace {

// Colours as 0xRRGGBB, compared without the alpha byte.
const QRgb kRed = 0xFF0000;
const QRgb kWhite = 0xFFFFFF;
const QRgb kBlack = 0x000000;
const QRgb kCyan = 0x00FFFF;  // red inverted

struct Look {
  TCGaugeKind kind;
  TBorderStyle border = bsNone;
  int progress = 0;
  bool text = false;
};

void setUp(TCGauge& g, const Look& look) {
  g.SeTCGaugeKind(look.kind);
  g.SetBorderStyle(look.border);
  g.SetShowText(look.text);
  g.SetForeColor(Qt::red);
  g.SetProgress(look.progress);
}

// grab() paints the widget into a pixmap, and RGB32 gives every rendering the same pixel format
// for at() to read.
QImage render(TCGauge& g) { return g.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage render(const Look& look) {
  TCGauge g;
  setUp(g, look);
  return render(g);
}

// The alpha byte is masked off, so a pixel compares equal to the 0xRRGGBB constants above.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The pixel at a distance from the centre of a 100 x 100 gauge without border, in a direction
// measured counter-clockwise from three o'clock.
QRgb atDirection(const QImage& image, double degrees, double radius = 35) {
  // 49.5 is the centre of pixels 0 to 99, and y is subtracted because image rows grow downward: 90
  // degrees at radius 35 gives x = lround(49.5) = 50 and y = lround(14.5) = 15.
  const double a = degrees * std::numbers::pi / 180;
  return at(image, static_cast<int>(std::lround(49.5 + radius * std::cos(a))),
            static_cast<int>(std::lround(49.5 - radius * std::sin(a))));
}

bool rowHas(const QImage& image, int y, int fromX, int toX, QRgb colour) {
  for (int x = fromX; x <= toX; ++x)
    if (at(image, x, y) == colour) return true;
  return false;
}

TEST(Gauge, StartsWithItsDefaults) {
  TCGauge g;
  EXPECT_EQ(g.MinValue(), 0);
  EXPECT_EQ(g.MaxValue(), 100);
  EXPECT_EQ(g.Progress(), 0);
  EXPECT_EQ(g.Kind(), gkHorizontalBar);
  EXPECT_TRUE(g.ShowText());
  EXPECT_EQ(g.BorderStyle(), bsSingle);
  EXPECT_EQ(g.ForeColor(), QColor(Qt::black));
  EXPECT_EQ(g.BackColor(), QColor(Qt::white));
  EXPECT_EQ(g.size(), QSize(100, 100));
}

TEST(Gauge, PercentDoneIsTheFloorOfTheShareOfTheRange) {
  struct Row {
    int32_t min, max, progress;
    int percent;
  };
  const int32_t lo = std::numeric_limits<int32_t>::min();
  const int32_t hi = std::numeric_limits<int32_t>::max();
  for (const Row& row :
       {Row{0, 100, 83, 83}, Row{0, 3, 2, 66}, Row{-50, 50, 0, 50}, Row{10, 10, 10, 0},
        Row{lo, hi, hi, 100}, Row{lo, hi, 0, 50}, Row{lo, hi, lo, 0}}) {
    TCGauge g;
    // The maximum is set first so that a minimum above the default maximum of 100 is not refused
    // as inverted; every call here must succeed.
    ASSERT_TRUE(g.SetMaxValue(row.max));
    ASSERT_TRUE(g.SetMinValue(row.min));
    ASSERT_TRUE(g.SetMaxValue(row.max));
    g.SetProgress(row.progress);
    EXPECT_EQ(g.GetPercentDone(), row.percent)
        << row.min << ".." << row.max << " at " << row.progress;
  }
}

// Progress is clamped, not wrapped: adding INT32_MAX to 40 stops at 100, and adding INT32_MIN then
// stops at 0.
TEST(Gauge, ProgressStaysInsideTheRange) {
  TCGauge g;
  g.SetProgress(140);
  EXPECT_EQ(g.Progress(), 100);
  g.SetProgress(-3);
  EXPECT_EQ(g.Progress(), 0);
  g.SetProgress(40);
  g.AddProgress(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(g.Progress(), 100);
  g.AddProgress(std::numeric_limits<int32_t>::min());
  EXPECT_EQ(g.Progress(), 0);

  // Moving a bound past the stored progress drags the progress along, with no message box: 40
  // rises to 60, then falls to 30.
  g.SetProgress(40);
  ASSERT_TRUE(g.SetMinValue(60));
  EXPECT_EQ(g.Progress(), 60);
  ASSERT_TRUE(g.SetMinValue(0));
  ASSERT_TRUE(g.SetMaxValue(30));
  EXPECT_EQ(g.Progress(), 30);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

// A refused bound leaves minimum, maximum and progress as they were, and each refusal shows one
// box naming the rejected value and the bound it crosses.
TEST(Gauge, AnInvertedRangeIsRefusedWithAnError) {
  TCGauge g;
  g.SetProgress(50);
  EXPECT_FALSE(g.SetMinValue(101));
  EXPECT_FALSE(g.SetMaxValue(-1));
  EXPECT_EQ(g.MinValue(), 0);
  EXPECT_EQ(g.MaxValue(), 100);
  EXPECT_EQ(g.Progress(), 50);
  ASSERT_EQ(MessageBoxScript::shown().size(), 2u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Gauge minimum 101 cannot be above its maximum 100");
  EXPECT_EQ(MessageBoxScript::shown()[1].text, "Gauge maximum -1 cannot be below its minimum 0");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Gauge Error");
  // An empty range is not inverted.
  EXPECT_TRUE(g.SetMinValue(100));
}

// Counts paint events reaching the gauge; returning false lets each one still be painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class GaugeRepaint : public testing::Test {
 protected:
  void SetUp() override {
    gauge.installEventFilter(&counter);
    gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    // Showing the window queues paints, and draining them with an empty change lets each test
    // count from zero.
    paintsAfter([] {});
  }
  // The number of paints that the change causes once pending events have run.
  int paintsAfter(const std::function<void()>& change) {
    // Events queued before the change run first, so their paints are not counted against it.
    QCoreApplication::processEvents();
    counter.paints = 0;
    change();
    QCoreApplication::processEvents();
    return counter.paints;
  }
  TCGauge gauge;
  PaintCounter counter;
};

// Repaints follow the percentage, not the stored progress: 400 is clamped to 100 and repaints,
// while 101 clamps to that same 100 and does not.
TEST_F(GaugeRepaint, OnlyAChangedPercentageRepaints) {
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(40); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(40); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(400); }), 1);  // stored as 100
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(101); }), 0);

  ASSERT_TRUE(gauge.SetMaxValue(1000));
  gauge.SetProgress(400);
  // Over 0..1000, 409 floors to 40 % like 400, so the progress changes without a repaint; 410
  // reaches 41 %. AddProgress repaints even when it adds nothing.
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(409); }), 0);
  EXPECT_EQ(gauge.Progress(), 409);
  EXPECT_EQ(paintsAfter([&] { gauge.SetProgress(410); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.AddProgress(0); }), 1);
}

TEST_F(GaugeRepaint, ChangedLooksRepaintAndUnchangedOnesDoNot) {
  // Each setter repaints only when given a value different from the current one; the first call of
  // each pair repeats the current value.
  EXPECT_EQ(paintsAfter([&] { gauge.SeTCGaugeKind(gkHorizontalBar); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SeTCGaugeKind(gkPie); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetForeColor(Qt::black); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetForeColor(Qt::green); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetBackColor(Qt::white); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetBackColor(Qt::gray); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetShowText(true); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetShowText(false); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetBorderStyle(bsSingle); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetBorderStyle(bsNone); }), 1);
  EXPECT_EQ(paintsAfter([&] { gauge.SetMinValue(0); }), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.SetMinValue(-10); }), 1);
}

// The border is one black pixel on each edge of the 100 x 100 image, and the white background
// starts at (1, 1).
TEST(GaugePaint, SingleBorderIsABlackFrameAroundThePaintRectangle) {
  const QImage image = render({gkText, bsSingle});
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(at(image, i, 0), kBlack);
    EXPECT_EQ(at(image, i, 99), kBlack);
    EXPECT_EQ(at(image, 0, i), kBlack);
    EXPECT_EQ(at(image, 99, i), kBlack);
  }
  EXPECT_EQ(at(image, 1, 1), kWhite);
  EXPECT_EQ(at(image, 98, 98), kWhite);
  EXPECT_EQ(at(render({gkText, bsNone}), 0, 0), kWhite);
}

TEST(GaugePaint, VerticalBarFillsFromTheBottomAndNeverTheTopRow) {
  struct Row {
    TBorderStyle border;
    int progress;
    int firstFilledRow;  // the rows from here to the paint rectangle's bottom are filled
  };
  // 98 rows inside a border, 100 without; at 100 % one row stays unfilled.
  for (const Row& row : {Row{bsSingle, 100, 2}, Row{bsNone, 100, 1}, Row{bsSingle, 40, 60},
                         Row{bsNone, 83, 17}, Row{bsNone, 1, 99}}) {
    // Filled rows are the floor of the share of the inside height, counted up from the bottom: 40
    // % of 98 rows is 39.2, so rows 60 to 98 are red, and 83 % of 100 is rows 17 to 99.
    const QImage image = render({gkVerticalBar, row.border, row.progress});
    const int top = row.border == bsSingle ? 1 : 0;
    const int bottom = row.border == bsSingle ? 98 : 99;
    SCOPED_TRACE(testing::Message() << row.progress << "% border " << row.border);
    // top and bottom double as the leftmost and rightmost inside columns, so the fill is checked
    // across the bar's whole width.
    for (int x : {top, 50, bottom}) {
      EXPECT_EQ(at(image, x, row.firstFilledRow - 1), kWhite);
      EXPECT_EQ(at(image, x, row.firstFilledRow), kRed);
      EXPECT_EQ(at(image, x, bottom), kRed);
    }
  }
  const QImage empty = render({gkVerticalBar, bsNone, 0});
  EXPECT_EQ(at(empty, 50, 99), kWhite);
}

TEST(GaugePaint, HorizontalBarFillsFromTheLeft) {
  const QImage half = render({gkHorizontalBar, bsSingle, 50});  // 49 of 98 columns
  EXPECT_EQ(at(half, 1, 50), kRed);
  EXPECT_EQ(at(half, 49, 50), kRed);
  EXPECT_EQ(at(half, 50, 50), kWhite);
  const QImage full = render({gkHorizontalBar, bsSingle, 100});
  EXPECT_EQ(at(full, 98, 1), kRed);
  EXPECT_EQ(at(full, 99, 1), kBlack);
}

TEST(GaugePaint, PieSectorRunsClockwiseFromTheTopToItsShare) {
  // At 83 % the free edge lies about 150 degrees round from three o'clock (a little above
  // nine o'clock); the unfilled wedge runs from there up to the top.
  const QImage pie = render({gkPie, bsNone, 83});
  // The sector starts at 90 degrees and sweeps clockwise by 83 % of 360, about 299 degrees, ending
  // near 151; only directions between 151 and 90 stay white.
  for (double filled : {0.0, 80.0, 155.0, 180.0, 270.0, 359.0})
    EXPECT_EQ(atDirection(pie, filled), kRed) << filled;
  for (double empty : {95.0, 120.0, 146.0}) EXPECT_EQ(atDirection(pie, empty), kWhite) << empty;

  // 25 % is a quarter turn clockwise from the top, so only 0 to 90 degrees is filled.
  const QImage quarter = render({gkPie, bsNone, 25});
  for (double filled : {5.0, 45.0, 85.0}) EXPECT_EQ(atDirection(quarter, filled), kRed) << filled;
  for (double empty : {95.0, 180.0, 270.0, 355.0})
    EXPECT_EQ(atDirection(quarter, empty), kWhite) << empty;

  const QImage full = render({gkPie, bsNone, 100});
  for (double d = 0; d < 360; d += 3) EXPECT_EQ(atDirection(full, d, 45), kRed) << d;

  // Outside the circle the control's own colour shows; at 0 % the disc is all background.
  const QImage none = render({gkPie, bsNone, 0});
  // Corner (1, 1) lies outside the disc and shows the palette's Window colour rather than the
  // white background.
  EXPECT_EQ(at(none, 1, 1), TCGauge().palette().color(QPalette::Window).rgb() & 0xFFFFFF);
  for (double d = 0; d < 360; d += 30) EXPECT_EQ(atDirection(none, d), kWhite) << d;
}

TEST(GaugePaint, NeedlePointsLeftUpAndRightAsThePercentageGrows) {
  // The needle turns about (50, 99); its tip's row and column tell its direction.
  const QImage zero = render({gkNeedle, bsNone, 0});
  for (int y : {60, 90, 97}) EXPECT_FALSE(rowHas(zero, y, 5, 94, kRed)) << y;

  const QImage one = render({gkNeedle, bsNone, 1});  // almost flat, to the left
  // At 1 % the tip lies low on the left: red in row 97 near columns 20 to 30, and none from column
  // 55 on.
  EXPECT_TRUE(rowHas(one, 97, 20, 30, kRed));
  EXPECT_FALSE(rowHas(one, 97, 55, 94, kRed));

  const QImage half = render({gkNeedle, bsNone, 50});  // straight up
  for (int y : {20, 50, 80}) {
    // Columns inside the dial's outline on this row (half an ellipse of radii 49.5 and 99).
    const int inside = static_cast<int>(49.5 * std::sqrt(1 - std::pow((99.0 - y) / 99, 2))) - 3;
    EXPECT_TRUE(rowHas(half, y, 48, 51, kRed)) << y;
    EXPECT_FALSE(rowHas(half, y, 50 - inside, 46, kRed)) << y;
    EXPECT_FALSE(rowHas(half, y, 53, 49 + inside, kRed)) << y;
  }

  const QImage quarter = render({gkNeedle, bsNone, 25});  // up and to the left
  // At 25 % the tip points up and to the left: red in row 64 at columns 29 to 34, and none from
  // column 50 on.
  EXPECT_TRUE(rowHas(quarter, 64, 29, 34, kRed));
  EXPECT_FALSE(rowHas(quarter, 64, 50, 94, kRed));

  const QImage full = render({gkNeedle, bsNone, 100});  // flat, to the right
  // At 100 % red reaches row 98 only on the right, and row 90 holds none at all.
  EXPECT_TRUE(rowHas(full, 98, 60, 94, kRed));
  EXPECT_FALSE(rowHas(full, 98, 5, 45, kRed));
  EXPECT_FALSE(rowHas(full, 90, 5, 94, kRed));
}

// The text is drawn by inverting what lies under it, so each pixel that differs from the textless
// rendering must equal the plain pixel XOR 0xFFFFFF.
TEST(GaugePaint, PercentageTextIsTheInverseOfWhatLiesUnderIt) {
  for (const Look& look :
       {Look{gkText, bsSingle, 0}, Look{gkHorizontalBar, bsSingle, 50},
        Look{gkVerticalBar, bsNone, 50}, Look{gkPie, bsNone, 50}, Look{gkNeedle, bsSingle, 50}}) {
    SCOPED_TRACE(testing::Message() << "kind " << look.kind);
    const QImage plain = render(look);
    Look withText = look;
    withText.text = true;
    const QImage texted = render(withText);
    QRect changed;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (at(plain, x, y) == at(texted, x, y)) continue;
        EXPECT_EQ(at(texted, x, y), at(plain, x, y) ^ 0xFFFFFF) << x << "," << y;
        changed |= QRect(x, y, 1, 1);
      }
    // The text sits in the middle of the control.
    ASSERT_FALSE(changed.isEmpty());
    // The changed pixels' bounding box must be centred within 3 columns and 8 rows of (49, 49) and
    // be narrower than 60 columns.
    EXPECT_LE(std::abs(changed.center().x() - 49), 3);
    EXPECT_LE(std::abs(changed.center().y() - 49), 8);
    EXPECT_LT(changed.width(), 60);
  }
}

TEST(GaugePaint, TextOverAHalfBarShowsInBothInverseColours) {
  // "50%" straddles the edge of the fill: cyan over red, black over white.
  const QImage image = render({gkHorizontalBar, bsSingle, 50, true});
  // Only the four colours may appear inside the border, and each inverse colour must stay on its
  // side of the fill edge at column 50: cyan only to its left, black only from it on.
  bool cyanLeft = false, blackRight = false;
  for (int y = 1; y < 99; ++y)
    for (int x = 1; x < 99; ++x) {
      const QRgb c = at(image, x, y);
      ASSERT_TRUE(c == kRed || c == kWhite || c == kCyan || c == kBlack) << x << "," << y;
      cyanLeft |= x < 50 && c == kCyan;
      blackRight |= x >= 50 && c == kBlack;
      EXPECT_FALSE(x < 50 && c == kBlack) << x << "," << y;
      EXPECT_FALSE(x >= 50 && c == kCyan) << x << "," << y;
    }
  EXPECT_TRUE(cyanLeft);
  EXPECT_TRUE(blackRight);
}

}  // namespace
