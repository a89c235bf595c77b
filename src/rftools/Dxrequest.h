#pragma once
// The question before a range optimisation. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TDXRangeRequest : public QDialog {
 public:
  explicit TDXRangeRequest(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("DX Range Request"); }
};
