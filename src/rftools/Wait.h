#pragma once
// The "Acquiring Data" wait window of the RSSI scan. The window exists for the whole run; its
// contents come with the RF tools.
#include <QDialog>

class TForm3 : public QDialog {
 public:
  explicit TForm3(QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Acquiring Data"); }
};
