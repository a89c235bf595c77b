// SPDX-License-Identifier: Apache-2.0
#include "SlotTile.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>

#include "StationTexts.h"

namespace {
// Both the width and height of the result icon, and the pixmap size asked of the style.
constexpr int kIconSize = 48;
// Dark text on light backgrounds: readable from a distance, and the word and icon carry the
// result for those who cannot tell the colours apart.
const QColor kPassBackground(0xc8, 0xe6, 0xc9), kPassText(0x1b, 0x5e, 0x20);
const QColor kFailBackground(0xff, 0xcd, 0xd2), kFailText(0xb7, 0x1c, 0x1c);

// Scales the label's default point size by `scale`: 1.4 for the slot name and 2.6 for the large
// PASS or FAIL word.
QLabel* scaledLabel(QWidget* parent, double scale, bool bold) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  font.setBold(bold);
  label->setFont(font);
  return label;
}
}  // namespace

// Tab focus lets the keyboard reach the tile, so Space or Enter can open the report.
SlotTile::SlotTile(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setFixedWidth(kWidth);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::TabFocus);
  name_ = scaledLabel(this, 1.4, true);
  state_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(12);
  radio_ = new QLabel(this);
  elapsed_ = new QLabel(this);
  icon_ = new QLabel(this);
  icon_->setFixedSize(kIconSize, kIconSize);
  result_ = scaledLabel(this, 2.6, true);
  reason_ = new QLabel(this);
  reason_->setWordWrap(true);
  // Without text interaction the labels take no mouse clicks, so a click anywhere on the tile
  // reaches `mouseReleaseEvent`.
  for (QLabel* label : {name_, state_, radio_, elapsed_, result_, reason_})
    label->setTextInteractionFlags(Qt::NoTextInteraction);

  // Three columns: the icon alone in column 0, column 1 stretching, the elapsed time right-aligned
  // in column 2. Row 6 is empty and takes the spare height, so the rows stay at the top.
  auto* grid = new QGridLayout(this);
  grid->addWidget(name_, 0, 0, 1, 2);
  grid->addWidget(elapsed_, 0, 2, Qt::AlignRight);
  grid->addWidget(state_, 1, 0, 1, 3);
  grid->addWidget(progress_, 2, 0, 1, 3);
  grid->addWidget(radio_, 3, 0, 1, 3);
  grid->addWidget(icon_, 4, 0);
  grid->addWidget(result_, 4, 1, 1, 2);
  grid->addWidget(reason_, 5, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(6, 1);
  // `fixHeight` fills the labels with placeholder text. It must run before `showSlot`, which then
  // replaces that text with the empty slot's.
  fixHeight();
  showSlot(SlotView{});
}

// Every tile as tall as one showing everything (a FAIL with a two-line reason), so that the
// rows of the grid line up whatever each tile shows.
void SlotTile::fixHeight() {
  // The icon keeps this pixmap; `showResult` sets it anew before it is shown.
  for (QLabel* label : {name_, state_, radio_, elapsed_, result_}) label->setText("X");
  reason_->setText("X\nX");
  icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize));
  setFixedHeight(sizeHint().height());
}

void SlotTile::showSlot(const SlotView& slot) {
  // Stored first: `showProgress`, `showResult` and `tick` all read `slot_` rather than the
  // argument.
  slot_ = slot;
  name_->setText(slot.name);
  state_->setText(SlotStateText(slot));
  // The radio line is shown only while a unit is worked on or waits to be unplugged. An empty or
  // unusable slot shows none, even if it still has a serial number.
  radio_->setText(SlotBusy(slot) || slot.state == SlotState::Done
                      ? RadioText(slot.serialNumber, slot.model)
                      : QString());
  showProgress();
  showResult();
  tick(QDateTime::currentDateTime());
  setAccessibleName(SlotAccessibleName(slot));
  setToolTip(HasReport(slot) ? tr("Click for the unit's report") : QString());
}

void SlotTile::showProgress() {
  // Example: steps 7 and step 3 show the bar three-sevenths full. A range of 0 to 0 makes Qt show
  // a moving busy bar instead.
  progress_->setVisible(SlotBusy(slot_));
  if (slot_.steps > 0) {
    progress_->setRange(0, slot_.steps);
    progress_->setValue(slot_.step);
  } else {
    progress_->setRange(0, 0);  // busy: the state has no steps to count
  }
}

void SlotTile::showResult() {
  const bool shown = ShowsResult(slot_);
  icon_->setVisible(shown);
  result_->setVisible(shown);
  if (!shown) {
    // With no large result, the reason line carries the unusable slot's problem or the small
    // "Last: ..." text, on the default colours.
    reason_->setText(slot_.state == SlotState::Unusable ? slot_.problem : LastResultText(slot_));
    paint(palette().color(QPalette::Base), palette().color(QPalette::Text));
    return;
  }
  const bool passed = Passed(slot_.last);
  result_->setText(ResultWord(slot_.last));
  // A PASS shows no reason line.
  reason_->setText(passed ? QString() : slot_.last.reason);
  const QStyle::StandardPixmap pixmap =
      passed ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical;
  icon_->setPixmap(style()->standardIcon(pixmap).pixmap(kIconSize, kIconSize));
  if (passed)
    paint(kPassBackground, kPassText);
  else
    paint(kFailBackground, kFailText);
}

// Colours the tile through its palette; `setAutoFillBackground` in the constructor makes the
// `Window` colour fill the frame.
void SlotTile::paint(const QColor& background, const QColor& text) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, background);
  colours.setColor(QPalette::WindowText, text);
  setPalette(colours);
}

// A busy unit counts up from `since` to `now` on each tick. A finished one shows its fixed
// duration from the report, so it stops counting once done; 247 s reads "4:07".
void SlotTile::tick(const QDateTime& now) {
  if (SlotBusy(slot_) && slot_.since.isValid())
    elapsed_->setText(ElapsedText(slot_.since.secsTo(now)));
  else if (ShowsResult(slot_))
    elapsed_->setText(ElapsedText(slot_.last.start.secsTo(slot_.last.end)));
  else
    elapsed_->clear();
}

void SlotTile::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler runs first; the signal is emitted only for a left click on a tile with a
  // report.
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && HasReport(slot_)) emit resultClicked();
}

void SlotTile::keyPressEvent(QKeyEvent* event) {
  const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                     event->key() == Qt::Key_Enter;
  // Other keys, and these keys on a tile without a report, go to `QFrame`, so Tab and the like
  // still move focus.
  if (press && HasReport(slot_)) {
    emit resultClicked();
    return;
  }
  QFrame::keyPressEvent(event);
}

QString SlotTile::stateText() const { return state_->text(); }
QString SlotTile::radioText() const { return radio_->text(); }
QString SlotTile::elapsedText() const { return elapsed_->text(); }
// `isVisibleTo` judges visibility relative to the tile itself, so tests get the right answer on a
// tile that was never shown on screen.
QString SlotTile::resultText() const { return result_->isVisibleTo(this) ? result_->text() : ""; }
QString SlotTile::reasonText() const { return reason_->text(); }
bool SlotTile::progressShown() const { return progress_->isVisibleTo(this); }
