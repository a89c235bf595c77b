#pragma once
// The RSSI bar chart. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TRSSIForm : public QDialog {
 public:
  explicit TRSSIForm(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("RSSI Data"); }
};
