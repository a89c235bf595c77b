#pragma once
// The range choice of the range optimisation. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TDXRange : public QDialog {
 public:
  explicit TDXRange(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("DXRange"); }
};
