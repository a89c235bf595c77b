#pragma once
// The main window: the parameter pages, the "Radio Information" group, the indicator bar and
// the one timer. The receive thread's modem-line reports are carried out here.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

#include "LineEvents.h"
#include "PanelStatusBar.h"
#include "SystemTimer.h"

namespace Ui {
class TForm1;
}
class RuvUruPage;
class TForm2;
class TAboutForm;
class TCommPortSet;
class TKD6Form;
class TKD1Form;
class TDXRange;
class TDXRangeRequest;
class TRSSIForm;
class TTransmitForm;
class TForm3;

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

  // ---- Start-up and lifecycle (Startup.cpp)
  // The program's other windows, created with the main window in this order; all live for
  // the whole run.
  TForm2* Form2;
  TAboutForm* AboutForm;
  TCommPortSet* CommPortSet;
  TKD6Form* KD6Form;
  TKD1Form* KD1Form;
  TDXRange* DXRange;
  TDXRangeRequest* DXRangeRequest;
  TRSSIForm* RSSIForm;
  TTransmitForm* TransmitForm;
  TForm3* Form3;
  bool BootupShown = false;
  // The configuration read at the first start-up, logged once per run.
  std::string InitialConfigText;
  void ShowBootup();
  void FinishBootup();
  void CheckRuvUru();
  void DisplayRuvuru();
  void CloseForm();
  void CloseProgram();
  void Connect1Click();
  void About1Click();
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void createWindows();
  void CreateForm();
  void setToolIcons();
  void connectLifecycle();
  bool RunBootupWindow();
  void placeToolButtons(std::initializer_list<QWidget*> buttons);
  void ShowNotAvailable();
  void connectDisplayHandlers();
  void connectFieldEditors();
  void connectApply();
  void connectSetupFile();
  void setIndicator(int panel, const QString& text);
  void scheduleRestart();
};
