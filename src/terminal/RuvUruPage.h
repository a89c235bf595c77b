// SPDX-License-Identifier: Apache-2.0
#pragma once
// The RuvUru page: a serial terminal on the program's one port. It shows what the radio sends
// (text, Binary or Hex), sends what is typed, transmits a prepared text once or repeatedly,
// sends the radio's escape text, and gives direct control of the port's rate, character
// format and output lines, with the CTS/DCD change counters.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PanelStatusBar.h"
#include "Session.h"
#include "TerminalScreen.h"
#include "ThreadHandOff.h"

namespace Ui {
class RuvUruPage;
}
class QPlainTextEdit;
class TerminalDisplay;
class TextFindDialog;

// The page's options kept in the saved setup.
struct TerminalOptions {
  bool echo = false;
  bool binary = false;
  bool hex = false;
  QString transmitText;
};

class RuvUruPage : public QWidget {
  Q_OBJECT
 public:
  explicit RuvUruPage(Session& session, QWidget* parent = nullptr);
  ~RuvUruPage() override;

  PanelStatusBar* StatusBar2;

  // ---- What the main window keeps and restores (saved setup, start-up, read-out)
  TerminalOptions options() const;
  void setOptions(const TerminalOptions& options);
  int portIndex() const;
  QString portText() const;
  void choosePort(int index);
  void showPortText(const QString& text);  // the list's edit text, no port change
  void setPortItemText(int index, const QString& text);
  int portCount() const;
  QStringList rateList() const;
  // The saved setup's port and line settings, taken by the start-up scan.
  void keepSavedSetup(int portIndex, uint32_t rate, int dataBits, uint8_t parity);
  uint32_t savedRate() const;
  int savedDataBits() const;
  uint8_t savedParity() const;
  void forgetPortChoice();
  // The line settings the radio was found at, shown without changing the port.
  void showRate(uint32_t rate);
  // Selects a rate the radio now runs at, when the list has it (no port change).
  void selectRate(uint32_t rate);
  void showFormat(int dataBits, int stopBits, int parityCode, const QString& parityText);
  // The main window's check marks that rule the terminal.
  void setSemSnap(bool on);
  void setSingleTransmit(bool on) { singleTransmit_ = on; }
  void setShowCommErrors(bool on) { showCommErrors_ = on; }

  // ---- Output lines and counters (Main.cpp's line reports)
  int dtrState() const;
  int rtsState() const;
  int ctsChanges() const;
  int dcdChanges() const;
  void countCtsRise();
  void countDcdRise();
  void showChangeCounters();

  // ---- Port controls
  void ChangeCommPort();
  void ChangeBaudRate();
  void ChangeDataBits();
  void ChangeParity();
  void ChangeStopBits();
  void ChangeDTR();
  void ChangeRTS();
  void ClearCTS();
  void ClearDCD();

  // ---- The terminal
  // The page is opened: the display thread starts and the radio gets two carriage returns.
  void Open();
  // TerminalStop: the display thread ends (what it holds is shown).
  void StopDisplay();
  bool displayRunning() const;
  void Setup();
  // A character typed into the memo: sent to the radio; false when it is not to be shown.
  bool SendData(char byte);
  // Key down on the page: true when the key was taken.
  bool ProcessFunctionKeys(int key);
  void TransmitData();
  void StopTransmit();
  bool transmitRunning() const { return transmitRunning_; }
  bool transmitThreadRunning() const;
  void SendConfig();
  void ClearScreen();
  void Copy1Click();
  void Paste1Click();
  void SelectAll1Click();
  void Find1Click();
  void FindDialog1Find(const QString& pattern);
  void Print1Click();
  QPlainTextEdit* memo() const;
  // Applies what the display thread handed over (it asks for this itself).
  void showReceived();

  // Test-only access to the page's controls.
  Ui::RuvUruPage* uiForTests() const { return ui; }

 signals:
  // An output line changed: the main window mirrors it in StatusBar1 (panel, text).
  void indicatorChanged(int panel, const QString& text);
  // A fatal refusal: the user chose to end the program.
  void closeRequested();
  // The radio was sent what enters (true) or leaves (false) its configuration mode.
  void configModeChanged(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CommPort& port() { return session_.port(); }
  bool sendToRadio(const char* bytes, int count);
  void setIndicator(int panel, const QString& text);
  void connectTerminal();
  void optionsChanged();
  void dropLines(int count);
  void resyncDisplay();
  void transmitRepeat();
  int askOnUiThread(const QString& text, const QString& caption);
  void noteTypedCommand(char byte);

  // The terminal runs on the session's port.
  Session& session_;
  Ui::RuvUruPage* ui;
  // What the display's and the transmitter's threads hand to this page's thread.
  ThreadHandOff* handOff_ = new ThreadHandOff(this);
  std::unique_ptr<TerminalDisplay> display_;
  TextFindDialog* FindDialog1 = nullptr;
  std::atomic<bool> semSnap_{false};
  std::atomic<bool> singleTransmit_{false};
  std::atomic<bool> showCommErrors_{false};
  // The transmit running flag and the thread that sends while it is set. The thread's end and
  // the presses that would restart it are decided under transmitMutex_.
  std::atomic<bool> transmitRunning_{false};
  mutable std::mutex transmitMutex_;
  bool transmitEnded_ = true;
  bool transmitPressed_ = false;  // Transmit pressed since the thread's last send began
  std::atomic<bool> closing_{false};
  bool editingMemo_ = false;  // the page itself is changing the memo (received text, the cap)
  std::thread transmitter_;
  mutable std::mutex transmitTextMutex_;
  std::string transmitText_;
  // What the user typed since the last carriage return (commands that end configuration mode).
  std::string typedLine_;
};
