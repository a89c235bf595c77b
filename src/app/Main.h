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
  void SelectPage(int index);
  void DisplayRuvuru();
  void CloseForm();
  void CloseProgram();
  void Connect1Click();
  void About1Click();
  // File > "&Reload INI": loads init.ini and shows the pages the preferences ask for.
  void ReloadiniFile();

  // ---- Display rules of the parameter pages (MainDisplay.cpp)
  // Marks every parameter whose edited value differs from its confirmed one (red, label bold)
  // and shows the Apply Settings buttons while any does. Inert until a radio has been read.
  void ChangeDisplay();
  // Clicks on BasePanel / RemotePanel: select that side (nothing when it is already selected).
  void ChangeBasePanel();
  void ChangeRemotePanel();
  // PPRadioButton / PMRadioButton clicked: on family 2, Standard or Repeater presentation.
  void ChangeRouterMode();
  // A protocol button clicked: enables what Transparent allows and Modbus / DNP3 exclude.
  void ChangeTransparent();
  void ChangeProtocolMode();
  void AccessModeComboBoxChange();
  // Presents a unit type as read from the radio: lowered panel, panel and router-button
  // captions, the family-2 router choice, the page title and the "Mode" text. Confirmed values
  // and enabled states are left alone.
  void ShowUnitType(int unitType);

  // ---- Field editors: track bars, numeric edits, baud rate (FieldEditors.cpp)
  // Track-bar moves: refresh the displays beside the bars.
  void ChangeTransmitDelay();
  void ChangeBaseSlot();
  void ChangeHopDuration();
  // Keystroke filters of the numeric edits: false when the typed character is swallowed
  // (0 stands for a key without a character, which always passes).
  bool ChangeNetworkKey(char32_t key);
  bool ChangeMinimumPacket(char32_t key);
  bool ChangePacketRetry(char32_t key);
  bool MaximumPacketEditKeyPress(char32_t key);
  // BaudrateComboBox2 chosen: refuses 1200 where the radio cannot take it.
  void CheckBaudrate();

  // ---- Parameter read-out (Readout.cpp)
  // Reads every parameter from the radio in configuration mode on the open port; false when
  // it stopped on a cancel.
  bool ReadRadioParameters(const ReadoutProgress& progress);
  // Set by the read-out's CTS check when CTS did not follow RTS.
  bool CtsProblem = false;
  // The serial number as the radio gave it ("0A1B2C"), and the file name the save dialog
  // proposes for this radio ("ql_" and the serial number).
  QString SerialNumber;
  QString SaveFileName;

  // ---- Apply settings (Apply.cpp)
  // Click on ApplySettingsButton1..3: writes every changed parameter into the radio, verifies
  // each reply and confirms what verified. A start while a pass runs is ignored.
  void ChangeRadioParameters();
  // The settings text of the radio's confirmed values (.cfg files, the start-up snapshot).
  std::string ConfigSnapshot() const;
  // Set while a pass runs: its reply waits process events, so a second click can arrive.
  bool ApplyRunning = false;

  // ---- Settings files .cfg (SettingsFiles.cpp)
  // File > "Save &Settings", SaveSpeedButton and "Yes" to the save questions: the confirmed
  // values into a settings file the user names.
  void SaveConfig();

  // ---- Saved setup qlwizard.dat (SetupFile.cpp)
  // Writes the line settings, the check marks and the terminal's options to qlwizard.dat.
  void SaveSetup();
  // Reads qlwizard.dat back onto the controls and CommSettings; true when a port choice was
  // found. The saved rate and data bits become the "tag" properties of the terminal's
  // BaudRateComboBox and DataBitComboBox, the port index that of CommPortComboBox.
  bool LoadSetup();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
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
  void connectSettingsFiles();
  void setIndicator(int panel, const QString& text);
  void scheduleRestart();
};
