// SPDX-License-Identifier: Apache-2.0
#include "About.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "DesktopServices.h"
#include "SystemReport.h"
#include "ui_About.h"

namespace {

// The product picture: a radio mast sending waves, on the maker's blue.
QPixmap ProductPicture(int side) {
  // The picture is drawn on a 96-unit square scaled to the requested side, and it starts
  // transparent so the corners outside the rounded rectangle stay see-through.
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Scaling by side/96 maps the design coordinates onto the pixmap; for side 48 the factor is 0.5,
  // so the rectangle (2, 2, 92, 92) lands at (1, 1, 46, 46).
  p.scale(side / 96.0, side / 96.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 60, 140));
  p.drawRoundedRect(QRectF(2, 2, 92, 92), 14, 14);

  QPainterPath mast;
  mast.moveTo(48, 34);
  mast.lineTo(34, 84);
  mast.lineTo(62, 84);
  mast.closeSubpath();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(mast);
  p.drawLine(QPointF(41, 60), QPointF(55, 60));
  p.drawLine(QPointF(38, 72), QPointF(58, 72));

  p.setBrush(QColor(255, 200, 40));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(48, 30), 5, 5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 200, 40), 3, Qt::SolidLine, Qt::RoundCap));
  // Three rings centred on the ball at (48, 30); drawArc takes sixteenths of a degree, so each
  // ring draws 30° to 70° on the right and 110° to 150° on the left, two arcs mirrored about the
  // vertical.
  for (int r : {12, 20, 28}) {
    const QRectF ring(48 - r, 30 - r, 2 * r, 2 * r);
    p.drawArc(ring, 30 * 16, 40 * 16);
    p.drawArc(ring, 110 * 16, 40 * 16);
  }
  return picture;
}

}  // namespace

// The event filters make the picture and the link text react to clicks, which eventFilter turns
// into LaunchBrowser.
TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent), ui(new Ui::TAboutForm) {
  ui->setupUi(this);
  ui->Image1->setPixmap(ProductPicture(96));
  ui->Image1->installEventFilter(this);
  ui->StaticText7->installEventFilter(this);
  connect(ui->Button1, &QPushButton::clicked, this, [this] { CloseProgram(); });
  OnBootup();
  ShowFolder();
}

TAboutForm::~TAboutForm() { delete ui; }

QString TAboutForm::ProductLine() const { return ui->StaticText2->text(); }
QString TAboutForm::VersionLine() const { return ui->StaticText5->text(); }
QString TAboutForm::FolderLine() const { return ui->FolderText->text(); }

QString TAboutForm::GetSystemReport() const { return QString::fromStdString(DescribeThisSystem()); }

void TAboutForm::OnBootup() {
  const QString report = GetSystemReport();
  // The failure marker is replaced by readable text, and any other report is shown as it is.
  ui->StaticText6->setText(report != QString::fromStdString(kReportFailure)
                               ? report
                               : QString::fromStdString(kReportFailureText));
  ShowHardwareInfo();
}

void TAboutForm::ShowHardwareInfo() {
  // Lines are appended, so a second call adds the whole list again below the first.
  for (const std::string& line : HardwareInfoLines(ReadHardwareFacts()))
    ui->Memo1->appendPlainText(QString::fromStdString(line));
}

void TAboutForm::ShowFolder() {
  // This is the process's current directory, not the executable's, written with the platform's
  // separators.
  ui->FolderText->setText(tr("Folder: ") + QDir::toNativeSeparators(QDir::currentPath()));
}

void TAboutForm::LaunchBrowser() { OpenWebPage(ui->StaticText7->text()); }

void TAboutForm::CloseProgram() { accept(); }

// Only a left-button release on the picture or the link text opens the page; returning true
// consumes it, and every other event goes to QDialog unchanged.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  const bool link = watched == ui->Image1 || watched == ui->StaticText7;
  if (link && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    LaunchBrowser();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
