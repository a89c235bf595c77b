// SPDX-License-Identifier: Apache-2.0
#include "Dxrequest.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TDXRangeRequest::TDXRangeRequest(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("DX Range Request"));
  setFixedSize(345, 185);
  // The window is centred on the primary screen's available area. With no screen it stays where Qt
  // places it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The first text is wider than the window in most fonts: it wraps onto two lines.
  auto* notice =
      new QLabel(tr("The range optizimation can take up to 5 minutes to complete"), this);
  notice->setAlignment(Qt::AlignHCenter);
  notice->setWordWrap(true);
  // Forty pixels of height leave room for the two lines the notice wraps to.
  notice->setGeometry(10, 20, width() - 20, 40);
  auto* question = new QLabel(tr("Do you wish to proceed?"), this);
  question->setAlignment(Qt::AlignHCenter);
  question->setGeometry(10, 80, width() - 20, 20);
  Button1 = new QPushButton(tr("OK"), this);
  Button1->setObjectName("Button1");
  // With 75-pixel buttons at 80 and 190, both outer margins in the 345-pixel window are 80 pixels.
  Button1->setGeometry(80, 130, 75, 25);
  // As the default button, OK is what Enter presses.
  Button1->setDefault(true);
  Button2 = new QPushButton(tr("Cancel"), this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(190, 130, 75, 25);
}
