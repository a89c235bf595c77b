#pragma once
// The receive-only packet-success window. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TKD1Form : public QDialog {
 public:
  explicit TKD1Form(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Receive Transmissions Only"); }
};
