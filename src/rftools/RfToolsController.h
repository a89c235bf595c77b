// SPDX-License-Identifier: Apache-2.0
#pragma once
// The RF Tools page's controller: one link test at a time, started by a tool button after its
// checks, holding the main window's SystemTimer while it runs, and stopped by SendStopData.
// It knows the page's controls and the radio's record, not the main window: what a tool does
// to the rest of the window goes through RfToolsHost.
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <functional>
#include <string>

#include "Cgauges.h"
#include "DxSweep.h"
#include "RadioConfig.h"
#include "RssiScan.h"
#include "Session.h"
#include "SystemTimer.h"
#include "ToolTraffic.h"

class TKD1Form;
class TKD6Form;
class TRSSIForm;
class TForm3;
class TDXRangeRequest;
class TDXRange;

// The windows of the RSSI scan and the range optimisation, and the range's progress bar.
struct RssiRangeWindows {
  TRSSIForm* RSSIForm;
  TForm3* Form3;
  TDXRangeRequest* DXRangeRequest;
  TDXRange* DXRange;
  QProgressBar* ProgressBar1;
};

// The page's controls.
struct RfToolsPage {
  QGroupBox* DebugGroupBox;
  QRadioButton* RangeRadioButton;
  QRadioButton* KD1RadioButton;
  QRadioButton* KD6RadioButton;
  QRadioButton* RSSIRadioButton;
  QRadioButton* DoneRadioButton;
  TCGauge* KD1Gauge;
  TCGauge* KD6Gauge;
  QAction* ShowReceiveBar1;
  QAction* ShowBiDirectionalBar1;
};

// What a tool does to the rest of the main window.
struct RfToolsHost {
  // The pages other than RF Tools: the three parameter pages and the terminal page.
  std::function<void(bool parameterPages, bool ruvUru)> showPages;
  // Whether the terminal page's indicator shows DCD.
  std::function<bool()> dcdShown;
};

inline constexpr const char* kNoRadioText = QT_TRANSLATE_NOOP(
    "Messages", "The radio does not answer.  Please check the connection and try again.");
inline constexpr const char* kNoRadioCaption = QT_TRANSLATE_NOOP("Messages", "No Radio");

class RfToolsController : public QObject {
  Q_DECLARE_TR_FUNCTIONS(RfToolsController)

 public:
  RfToolsController(Session& session, const RfToolsPage& page, RfToolsHost host,
                    RadioConfig& config, SystemTimerType& timer, TKD1Form& kd1Form,
                    TKD6Form& kd6Form, QObject* parent = nullptr);

  // Tool start handlers (the buttons' selection).
  void ProcessKD1();
  void ProcessKD6();
  // The Done button, the packet windows' closing and every error exit. Asked for while an
  // exchange holds the line, the stop is carried out once that exchange has ended.
  void SendStopData();

  // The RSSI scan (RssiTool.cpp): its start and its SystemTimer handlers.
  void attachRssiAndRange(const RssiRangeWindows& windows);
  void RSSIRadioButtonClick();
  void ProcessHoppingPattern();
  void ProcessRSSIData();

  // The range optimisation (RangeTool.cpp): its start, the request's buttons, its SystemTimer
  // handlers and the choice at the end of the sweep.
  void RangeRadioButtonClick();
  void Proceed();
  void ProcessCancel();
  void CheckDXLink();
  void ProcessDXData();
  void FindDXValue();
  void SetDXValue();
  const DxSweep& sweep() const { return sweep_; }

  // SystemTimer handlers of the packet tests.
  void UpdateKD1Data();
  void UpdateKD6Data();
  // The share of good status characters in `text` (logged when ErrorLevel is above 10), with
  // the scale ticks drawn on the packet window of the test that runs.
  float CountGoodPackets(const std::string& text, int tickX, int firstTickY, char good1, char good2,
                         char good3);

  RfTool running() const { return running_; }

 private:
  // The tools' streams run on the session's port.
  CommPort& port() { return session_.port(); }
  void write(const std::string& text);
  bool prepare(RfTool tool);
  bool passChecks(RfTool tool);
  bool wakeFor(RfTool tool);
  void enterTool(RfTool tool);
  bool exchange(const std::function<void()>& traffic);
  void deferStop();
  void retryStopSoon();
  void startStream(RfTool tool, const char* logLine, const std::function<void()>& tick);
  void showReading(float share, int good, int strong, TCGauge* windowGauge, TCGauge* pageGauge);
  void select(QRadioButton* button);
  void drawRssiRecords(const std::string& text);
  void stepProgress();
  void endRange();

  Session& session_;
  RfToolsPage page_;
  RfToolsHost host_;
  RadioConfig& config_;
  SystemTimerType& timer_;
  TKD1Form& kd1Form_;
  TKD6Form& kd6Form_;
  RfTool running_ = RfTool::None;
  // A stop asked for while an exchange holds the line waits for that exchange to end: its
  // bytes never go out inside another exchange's, and the tool goes no further meanwhile.
  bool stopPending_ = false;
  bool stopping_ = false;

  RssiRangeWindows windows_{};
  RssiStream rssiStream_;
  // A tick that begins while an earlier one still draws (window events run between records)
  // is refused: both would walk the same hop position.
  bool rssiDrawing_ = false;
  DxSweep sweep_;
  int dxOffset_ = 0;
  bool hourglass_ = false;
};
