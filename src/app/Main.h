#pragma once
// The main window: the parameter pages, the "Radio Information" group, the indicator bar and
// the one timer. The receive thread's modem-line reports are carried out here.
#include <QMainWindow>
#include <QString>
#include <functional>

#include "LineEvents.h"
#include "PanelStatusBar.h"
#include "SystemTimer.h"

namespace Ui {
class TForm1;
}
class RuvUruPage;

inline constexpr int kRestartDelayMs = 500;

// What the read-out reports to the window that runs it (the start-up window or the manual port
// dialog): one progress step per group of queries, the cancel check between groups, and the
// finish with the status text ("Radio Found. " and the port with its format).
struct ReadoutProgress {
  std::function<void()> step = [] {};
  std::function<bool()> cancelled = [] { return false; };
  std::function<void(const QString& status)> finished = [](const QString&) {};
};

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

  // ---- Display rules of the parameter pages (MainDisplay.cpp)
  void ChangeDisplay();

  // ---- Field editors: track bars, numeric edits, baud rate (FieldEditors.cpp)

  // ---- Parameter read-out (Readout.cpp)
  // Reads every parameter from the radio in configuration mode on the open port; false when
  // it stopped on a cancel.
  bool ReadRadioParameters(const ReadoutProgress& progress);

  // ---- Apply settings (Apply.cpp)

  // ---- Saved setup qlwizard.dat (SetupFile.cpp)
  // Writes the line settings, the check marks and the terminal's options to qlwizard.dat.
  void SaveSetup();
  // Reads qlwizard.dat back onto the controls and CommSettings; true when a port choice was
  // found. The saved rate and data bits become the "tag" properties of the terminal's
  // BaudRateComboBox and DataBitComboBox, the port index that of CommPortComboBox.
  bool LoadSetup();

 private:
  void connectDisplayHandlers();
  void connectFieldEditors();
  void connectApply();
  void connectSetupFile();
  void setIndicator(int panel, const QString& text);
  void scheduleRestart();
};
