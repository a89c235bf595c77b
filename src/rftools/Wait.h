#pragma once
// The "Acquiring Data" wait window, shown while the RSSI scan asks the radio for its hopping
// pattern. The window exists for the whole run.
#include <QDialog>

class TForm3 : public QDialog {
 public:
  explicit TForm3(QWidget* parent = nullptr);
};
