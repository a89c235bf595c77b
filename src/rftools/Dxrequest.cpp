#include "Dxrequest.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TDXRangeRequest::TDXRangeRequest(QWidget* parent) : QDialog(parent) {
  setWindowTitle("DX Range Request");
  setFixedSize(345, 185);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  int top = 30;
  for (const char* text :
       {"The range optizimation can take up to 5 minutes to complete", "Do you wish to proceed?"}) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignHCenter);
    label->setGeometry(0, top, width(), 20);
    top += 30;
  }
  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(80, 130, 75, 25);
  Button1->setDefault(true);
  Button2 = new QPushButton("Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(190, 130, 75, 25);
}
