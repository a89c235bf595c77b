// SPDX-License-Identifier: Apache-2.0
#pragma once
// The range choice of the range optimisation ("DXRange"): the distance band, kept in Tag as the
// offset added to the value the sweep finds (-1: no optimisation wanted). The window exists for
// the whole run, so the choice is kept between runs.
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

class TDXRange : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TDXRange)

 public:
  explicit TDXRange(QWidget* parent = nullptr);

  QGroupBox* DXRadioGroup;
  QButtonGroup* items;
  QPushButton* Button1;
  int Tag = 192;

  // Sets Tag from the selected item.
  void ChangeDXOffset();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The offset of a band item (0 to 4).
int DXOffsetOf(int item);
