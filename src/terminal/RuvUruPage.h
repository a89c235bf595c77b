#pragma once
// The RuvUru page: a serial terminal on the program's one port, with direct control of the
// port's rate, character format and output lines, and the CTS/DCD change counters.
#include <QWidget>

#include "PanelStatusBar.h"

namespace Ui {
class RuvUruPage;
}

class RuvUruPage : public QWidget {
  Q_OBJECT
 public:
  explicit RuvUruPage(QWidget* parent = nullptr);
  ~RuvUruPage() override;

  Ui::RuvUruPage* ui;
  PanelStatusBar* StatusBar2;

  // Output line states (1 asserted); every new port is driven to them.
  int dtrState() const;
  int rtsState() const;
  int ctsChanges() const;
  int dcdChanges() const;
  void countCtsRise();
  void countDcdRise();
  void showChangeCounters();

  void ChangeCommPort();
  void ChangeBaudRate();
  void ChangeDataBits();
  void ChangeParity();
  void ChangeStopBits();
  void ChangeDTR();
  void ChangeRTS();
  void ClearCTS();
  void ClearDCD();

 signals:
  // An output line changed: the main window mirrors it in StatusBar1 (panel, text).
  void indicatorChanged(int panel, const QString& text);
  // A fatal refusal: the user chose to end the program.
  void closeRequested();

 private:
  void setIndicator(int panel, const QString& text);
};
