// SPDX-License-Identifier: Apache-2.0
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
#include "PortReadout.h"
#include "RadioConfig.h"
#include "Session.h"
#include "SystemTimer.h"

namespace Ui {
class TForm1;
}
class RuvUruPage;
class TForm2;
struct BootupHost;
struct CommPortSetHost;
struct Parameter;
class TAboutForm;
class TCommPortSet;
class TKD6Form;
class TKD1Form;
class TDXRange;
class TDXRangeRequest;
class TRSSIForm;
class TTransmitForm;
class TForm3;
class RfToolsController;
class StationView;

inline constexpr int kRestartDelayMs = 500;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The window's own controls; tests reach them here, nothing else does.
  Ui::TForm1* uiForTests() const { return ui; }
  // The connection to the radio the window and its dialogs, tools and terminal share.
  Session& session() { return session_; }
  PanelStatusBar* StatusBar1;
  RuvUruPage* RuvUru;
  SystemTimerType* SystemTimer;
  // The radio's configuration: what it confirmed and what the pages show. The truth about
  // the radio; the controls show it (ShowConfig) and hand the user's edits to it (TakeEdits).
  RadioConfig Config;
  void ShowConfig();
  void TakeEdits();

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
  // The start-up window's view of this window (BootupHost.cpp).
  BootupHost bootupHost();
  // The manual port dialog's view of this window (CommPortSetHost.cpp).
  CommPortSetHost commPortSetHost();
  void FinishBootup();
  void CheckRuvUru();
  // ---- The RuvUru page (RuvUruBinding.cpp)
  void OpenRuvUru();
  void CheckState();
  void SelectPage(int index);
  void DisplayRuvuru();
  // The close question: false when the user's edits could not be applied and stay on screen.
  bool CloseForm();
  void CloseProgram();
  void Connect1Click();
  void About1Click();
  // File > "&Reload INI": loads init.ini and shows the pages the preferences ask for.
  void ReloadiniFile();

  // ---- The station view (StationBinding.cpp)
  // File > "S&tation..." and StationSpeedButton: asks for the station's files, lets go of the
  // radio on the port and shows the station in this window until it is left.
  void OpenStation();
  StationView* stationView() const { return stationView_; }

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

  // ---- Parameter read-out (ConfigBinding.cpp)
  // Reads every parameter from the radio in configuration mode on the open port into Config
  // and shows it; a cancelled read-out leaves the pages as they were.
  ReadoutResult ReadRadioParameters(const ReadoutProgress& progress);
  // The pages after a read-out: lists, captions and the controls the radio offers.
  void ShowReadout(const ReadoutResult& result);
  ReadoutResult LastReadout;
  // Set by the read-out's CTS check when CTS did not follow RTS.
  bool CtsProblem = false;
  // The serial number as the radio gave it ("0A1B2C"), and the file name the save dialog
  // proposes for this radio ("ql_" and the serial number).
  QString SerialNumber;
  QString SaveFileName;

  // ---- Apply settings (Apply.cpp)
  // Click on ApplySettingsButton1..3: writes every changed parameter into the radio, verifies
  // each reply and confirms what verified. False when the pass failed or could not start
  // (another exchange holds the line).
  bool ChangeRadioParameters();
  // The settings text of the radio's confirmed values (.cfg files, the start-up snapshot).
  std::string ConfigSnapshot() const;
  // Whether a pass or another exchange holds the line: restarts, loads and connections wait.
  bool RadioBusy() const;

  // ---- Settings files .cfg (SettingsFiles.cpp)
  // File > "Save &Settings", SaveSpeedButton and "Yes" to the save questions: the confirmed
  // values into a settings file the user names.
  void SaveConfig();
  // File > "&Load Settings" and LoadSpeedButton: a settings file's values become the edited
  // values; the radio changes with the next apply.
  void Load1Click();
  // RecoverButton: asks, then loads the values read at the first start-up the same way.
  void DisplayRecover();
  // DefaultButton: the radio's factory settings as edited values; the next apply restores them.
  void FactoryDefault();

  // ---- RF tools and the transmit test (RfTools.cpp)
  RfToolsController* RfTools = nullptr;
  // SendDataButton: the over-the-air transmit test.
  void SendRFData();

  // ---- Saved setup qlwizard.dat (SetupFile.cpp)
  // Writes the line settings, the check marks and the terminal's options to qlwizard.dat.
  void SaveSetup();
  // Reads qlwizard.dat back onto the controls and the session's line settings; true when a port
  // choice was found. The saved rate and data bits become the "tag" properties of the terminal's
  // BaudRateComboBox and DataBitComboBox, the port index that of CommPortComboBox.
  bool LoadSetup();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // First member: the port outlives every window and tool that uses it.
  Session session_;
  Ui::TForm1* ui;
  void createWindows();
  void CreateForm();
  void setToolIcons();
  void connectLifecycle();
  bool bootupContinued();
  bool RunBootupWindow();
  void showWithoutRadio();
  void placeToolButtons(std::initializer_list<QWidget*> buttons);
  void ShowNotAvailable();
  void connectDisplayHandlers();
  void connectFieldEditors();
  void connectApply();
  void connectSetupFile();
  void connectSettingsFiles();
  void connectRfTools();
  void connectRuvUru();
  void connectStation();
  void releaseRadio();
  void showStationView();
  void closeStationView();
  void stationFinished();
  void enableRadioMenus(bool on);
  // The station view while it is shown, and the radio's pages it stands in for meanwhile.
  StationView* stationView_ = nullptr;
  QWidget* radioPages_ = nullptr;
  QSize radioPagesSize_;
  // The window closes once the station has stopped.
  bool closeAfterStation_ = false;
  void restoreMainMenus();
  bool terminalShown_ = false;
  bool loadSettingsText(const std::string& text);
  bool mayLoadSettings() const;
  void showNotASettingsFile();
  void enableParameterControls();
  void setIndicator(int panel, const QString& text);
  void scheduleRestart();
  void showParameter(const RadioConfig& c, const Parameter& p);
  void showBarDisplays();
  void markOutsideValues();
  bool transmitDelayOutside() const;
  void retryClose();
  void showPortMapProblems();
  bool portMapProblemsShown_ = false;
  void showRfTools(const ReadoutResult& result);

  // Set while the record is put on the controls: their change handlers leave the record alone.
  bool showingConfig_ = false;
  // A close asked for while a pass ran; carried out when it ends.
  bool closeAfterPass_ = false;
};

// Runs the program with its main window until that window closes: the start-up sequence runs
// inside the event loop, so its modal windows have one. Returns the exit code.
int RunProgram(TForm1& form);
