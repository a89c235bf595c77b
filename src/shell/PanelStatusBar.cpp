// SPDX-License-Identifier: Apache-2.0
#include "PanelStatusBar.h"

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // The bar starts with six panels.
  setPanelCount(6);
}

void PanelStatusBar::setPanelCount(int count) {
  // Replacing the panels deletes the old labels, so any text set earlier is lost and indexes refer
  // to the new set.
  for (QLabel* label : panels_) delete label;
  panels_.clear();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(48);
    label->setAlignment(Qt::AlignCenter);
    // Only the last panel gets stretch 1 and takes the bar's remaining width. The others keep
    // their own size of at least 48 pixels.
    addWidget(label, i + 1 == count ? 1 : 0);
    panels_.push_back(label);
  }
}

QString PanelStatusBar::panelText(int index) const {
  // An index out of range reads as an empty string, and a write to it is ignored.
  if (index < 0 || index >= panelCount()) return {};
  return panels_[index]->text();
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
  if (index < 0 || index >= panelCount()) return;
  panels_[index]->setText(text);
}
