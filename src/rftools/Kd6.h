#pragma once
// The bi-directional packet-success window. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TKD6Form : public QDialog {
 public:
  explicit TKD6Form(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Bi-Directional Transmissions"); }
};
