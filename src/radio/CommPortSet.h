#pragma once
// The manual port dialog ("Comm Port Settings"). The window exists for the whole run; its port
// and line-setting lists come with the manual connection.
#include <QDialog>
#include <QVBoxLayout>

#include "PanelStatusBar.h"

class TCommPortSet : public QDialog {
 public:
  explicit TCommPortSet(QWidget* parent = nullptr) : QDialog(parent) {
    setWindowTitle("Comm Port Settings");
    StatusBar1 = new PanelStatusBar(this);
    StatusBar1->setPanelCount(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(StatusBar1);
  }
  PanelStatusBar* StatusBar1;
};
