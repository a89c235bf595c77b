// SPDX-License-Identifier: Apache-2.0
#include "Wait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

// Builds the fixed-size "Acquiring Data" wait window. It is centred on the primary screen's
// available area when there is a screen, and shows two large, horizontally centred lines of text.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Acquiring Data"));
  setFixedSize(498, 251);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QFont big("Arial");
  big.setPixelSize(27);
  int top = 60;
  // The labels start 60 pixels down and are 80 apart, so they sit at 60 and 140.
  for (const QString& text : {tr("Acquiring RSSI Data."), tr("Please Wait")}) {
    auto* label = new QLabel(text, this);
    label->setFont(big);
    label->setAlignment(Qt::AlignHCenter);
    label->setGeometry(0, top, width(), 40);
    top += 80;
  }
}
