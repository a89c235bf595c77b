// SPDX-License-Identifier: Apache-2.0
#include "RfToolsController.h"

#include <QSignalBlocker>
#include <QTimer>
#include <cstdio>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Config.h"
#include "Exchange.h"
#include "Kd1.h"
#include "Kd6.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "PacketCount.h"
#include "Preferences.h"
#include "ReceiveText.h"
#include "ToolChecks.h"
#include "Translations.h"
#include "Wait.h"

namespace {
constexpr int kKD1TickX = 50, kKD6TickX = 63, kFirstTickY = 10;
constexpr int kStopRetryMs = 20;

std::string FloatText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
}  // namespace

RfToolsController::RfToolsController(Session& session, const RfToolsPage& page, RfToolsHost host,
                                     RadioConfig& config, SystemTimerType& timer, TKD1Form& kd1Form,
                                     TKD6Form& kd6Form, QObject* parent)
    : QObject(parent),
      session_(session),
      page_(page),
      host_(std::move(host)),
      config_(config),
      timer_(timer),
      kd1Form_(kd1Form),
      kd6Form_(kd6Form) {
  kd1Form_.OnClose = [this] { SendStopData(); };
  kd6Form_.OnClose = [this] { SendStopData(); };
  for (TCGauge* gauge : {page_.KD1Gauge, page_.KD6Gauge}) {
    gauge->SeTCGaugeKind(gkPie);
    gauge->SetBorderStyle(bsNone);
    gauge->setFixedSize(100, 100);
  }
}

// A selection made by the program runs no handler.
void RfToolsController::select(QRadioButton* button) {
  const QSignalBlocker quiet(button);
  button->setChecked(true);
}

void RfToolsController::ProcessKD1() {
  if (!prepare(RfTool::KD1)) return;
  enterTool(RfTool::KD1);
  if (page_.ShowReceiveBar1->isChecked()) {
    kd1Form_.setEnabled(true);
    kd1Form_.show();
  }
  startStream(RfTool::KD1, "Receive Data", [this] { UpdateKD1Data(); });
}

void RfToolsController::ProcessKD6() {
  if (!prepare(RfTool::KD6)) return;
  enterTool(RfTool::KD6);
  if (page_.ShowBiDirectionalBar1->isChecked()) {
    kd6Form_.setEnabled(true);
    kd6Form_.show();
  }
  startStream(RfTool::KD6, "Bi-Directional Data", [this] { UpdateKD6Data(); });
}

// Before anything goes to the radio: the line must be free and the checks passed.
bool RfToolsController::prepare(RfTool tool) {
  if (ExchangeBusy(port()) || running_ != RfTool::None) {
    select(page_.DoneRadioButton);
    return false;
  }
  return passChecks(tool);
}

bool RfToolsController::passChecks(RfTool tool) {
  const ToolInputs inputs =
      InputsOf(config_, host_.dcdShown && host_.dcdShown(), CurrentRadioVariant());
  for (const FailedCheck& check : FailedChecks(tool, inputs)) {
    const MessageResult answer =
        ShowMessage(TranslatedMessage(check.text), TranslatedMessage(check.caption), check.buttons);
    if (check.refusal == Refusal::Refuse) return false;
    if (check.refusal == Refusal::Stop || answer == IDCANCEL) {
      SendStopData();
      return false;
    }
  }
  return true;
}

// The radio must listen for commands before a tool's start commands. The IORadio prefix of
// some tools takes it there by itself; before the others a radio the program took out of
// configuration mode is woken. False when the tool goes no further (stopped, or no radio).
bool RfToolsController::wakeFor(RfTool tool) {
  const std::vector<WireStep> prefix = WakeTraffic(tool, CurrentRadioVariant());
  if (!prefix.empty()) {
    return exchange([&] {
      SendTraffic(port(), prefix);
      config_.configMode = true;
    });
  }
  if (config_.configMode) return true;
  const bool carriedOn = exchange([this] {
    if (WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error") !=
        std::string::npos)
      config_.configMode = true;
  });
  if (!carriedOn) return false;
  if (config_.configMode) return true;
  ShowMessage(TranslatedMessage(kNoRadioText), TranslatedMessage(kNoRadioCaption), MB_OK);
  SendStopData();
  return false;
}

// The window as a running tool has it: only the RF Tools page, the other tools disabled. This
// comes before the tool's first traffic, so no other tool can be chosen while it starts.
void RfToolsController::enterTool(RfTool tool) {
  running_ = tool;
  host_.showPages(false, false);
  page_.RangeRadioButton->setEnabled(tool == RfTool::Range);
  page_.RSSIRadioButton->setEnabled(tool == RfTool::RSSI);
  page_.KD1RadioButton->setEnabled(tool == RfTool::KD1);
  page_.KD6RadioButton->setEnabled(tool == RfTool::KD6);
  // The range optimisation ends by itself.
  page_.DoneRadioButton->setEnabled(tool != RfTool::Range);
}

// Runs `traffic` as one exchange. A stop asked for while it ran is carried out right after
// it; the result is then false and the caller goes no further.
bool RfToolsController::exchange(const std::function<void()>& traffic) {
  if (!stopPending_) {
    const ExchangeScope line(port());
    // Reached from inside another exchange's wait, the tool cannot go on.
    if (line.held())
      traffic();
    else
      deferStop();
  }
  if (!stopPending_) return true;
  SendStopData();
  return false;
}

void RfToolsController::startStream(RfTool tool, const char* logLine,
                                    const std::function<void()>& tick) {
  if (!wakeFor(tool)) return;
  if (!exchange([&] { SendTraffic(port(), StartTraffic(tool, config_.RadioModel)); })) return;
  WriteLogFile(logLine, true);
  port().resetReceiveBuffer();
  timer_.setInterval(CurrentThresholds().Interval);
  timer_.setHandler(tick);
  timer_.setEnabled(true);
}

void RfToolsController::SendStopData() {
  // A stop that is running already covers this one.
  if (stopping_) return;
  if (ExchangeBusy(port())) return deferStop();
  stopping_ = true;
  stopPending_ = false;
  // The timer is the tools' only while one runs; otherwise another user (a pending restart)
  // may hold it.
  if (running_ != RfTool::None) timer_.setEnabled(false);
  running_ = RfTool::None;
  // A radio out of configuration mode runs no test, and bytes sent to it would go over the air.
  if (config_.configMode) {
    const ExchangeScope line(port());
    const RadioVariant variant = CurrentRadioVariant();
    SendTraffic(port(), StopTraffic(config_.RadioModel, variant));
    if (variant == RadioVariant::IORadio) config_.configMode = false;
  }
  endRange();
  // Nothing is acquired any more.
  if (windows_.Form3) windows_.Form3->hide();
  kd6Form_.hide();
  kd6Form_.setEnabled(false);
  kd1Form_.hide();
  kd1Form_.setEnabled(false);
  for (QRadioButton* b : {page_.DoneRadioButton, page_.RSSIRadioButton, page_.KD1RadioButton,
                          page_.KD6RadioButton, page_.RangeRadioButton})
    b->setEnabled(true);
  select(page_.DoneRadioButton);
  if (page_.DebugGroupBox->isVisible()) page_.DoneRadioButton->setFocus();
  port().resetReceiveBuffer();
  const bool ioRadioOnly = Prefs.IORadio && !Prefs.SEM;
  host_.showPages(!ioRadioOnly, Prefs.FullShow >= 3);
  stopping_ = false;
}

// The stop waits for the exchange in flight. The tools' own exchanges carry it out as they
// end; after any other exchange it is tried again shortly.
void RfToolsController::deferStop() {
  // No tick of the tool runs meanwhile.
  if (running_ != RfTool::None) timer_.setEnabled(false);
  if (stopPending_) return;
  stopPending_ = true;
  retryStopSoon();
}

void RfToolsController::retryStopSoon() {
  QTimer::singleShot(kStopRetryMs, this, [this] {
    if (!stopPending_) return;
    if (ExchangeBusy(port())) return retryStopSoon();
    SendStopData();
  });
}

float RfToolsController::CountGoodPackets(const std::string& text, int tickX, int firstTickY,
                                          char good1, char good2, char good3) {
  if (Prefs.ErrorLevel > 10) WriteLogFile(text, true);
  const float share = GoodPacketShare(text, good1, good2, good3);
  if (Prefs.ErrorLevel > 10) WriteLogFile(FloatText(share), true);
  TPacketForm& window = page_.KD6RadioButton->isChecked() ? static_cast<TPacketForm&>(kd6Form_)
                                                          : static_cast<TPacketForm&>(kd1Form_);
  window.DrawScaleTicks(tickX, firstTickY);
  return share;
}

void RfToolsController::showReading(float share, int good, int strong, TCGauge* windowGauge,
                                    TCGauge* pageGauge) {
  const PacketReading reading = ReadingOf(share, good, strong);
  for (TCGauge* gauge : {windowGauge, pageGauge}) {
    gauge->SetForeColor(reading.color);
    gauge->SetProgress(reading.progress);
  }
}

void RfToolsController::UpdateKD1Data() {
  // Another exchange holds the line (and reads its replies): this tick leaves them alone.
  if (ExchangeBusy(port())) return;
  const std::string text = ReadReceiveText(port().ring());
  if (text.empty()) return;
  const float share = CountGoodPackets(text, kKD1TickX, kFirstTickY, '0', '0', '0');
  const Thresholds t = CurrentThresholds();
  showReading(share, t.KD1Medium, t.KD1High, kd1Form_.CGauge1, page_.KD1Gauge);
}

void RfToolsController::UpdateKD6Data() {
  if (ExchangeBusy(port())) return;
  const std::string text = ReadReceiveText(port().ring());
  if (text.empty()) return;
  const float share = CountGoodPackets(text, kKD6TickX, kFirstTickY, '3', '7', '7');
  const Thresholds t = CurrentThresholds();
  showReading(share, t.KD6Medium, t.KD6High, kd6Form_.CGauge1, page_.KD6Gauge);
}
