#pragma once
// The over-the-air transmit test. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TTransmitForm : public QDialog {
 public:
  explicit TTransmitForm(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Transmit Data"); }
};
