#pragma once
// The main window: the parameter pages, the "Radio Information" group, the indicator bar and
// the one timer. The receive thread's modem-line reports are carried out here.
#include <QMainWindow>

#include "LineEvents.h"
#include "PanelStatusBar.h"
#include "SystemTimer.h"

namespace Ui {
class TForm1;
}
class RuvUruPage;

inline constexpr int kRestartDelayMs = 500;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  Ui::TForm1* ui;
  PanelStatusBar* StatusBar1;
  RuvUruPage* RuvUru;
  SystemTimerType* SystemTimer;
  bool SessionActive = false;

  // The receive thread's reports.
  void ProcessCommEvent(unsigned mask, const ModemLines& lines, bool initial);
  void ReportCommErrors(uint32_t ceFlags);
  // Restarts the connection to the radio (the start-up read-out runs again).
  void RestartProgram();
  void ShowLogfile1Click();
  // File > "&Reload INI": loads init.ini and shows the pages the preferences ask for.
  void ReloadiniFile();

 private:
  void setIndicator(int panel, const QString& text);
  void scheduleRestart();
};
