// SPDX-License-Identifier: Apache-2.0
// The RSSI scan: the radio's channel count and hopping pattern ("kd4", "kd5"), then the "kd8"
// stream of one raw strength reading per hop, drawn on the chart bar of the hop's channel.
#include <QCoreApplication>
#include <cstdio>

#include "CommPort.h"
#include "Config.h"
#include "Dxrequest.h"
#include "Exchange.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "ReceiveText.h"
#include "RfToolsController.h"
#include "Rssi.h"
#include "RssiScale.h"
#include "Wait.h"

namespace {
// The first tick waits 6 s on model 420 and 4 s on other models; after "kd5" it waits 2 s on model
// 6310 and 3 s on other models. The stream is first read after 2 s, then every 250 ms.
constexpr int kPatternWaitMs = 4000, kPatternWait420Ms = 6000;
constexpr int kCountWait6310Ms = 2000, kCountWaitMs = 3000;
constexpr int kStreamWaitMs = 2000, kDrawIntervalMs = 250;
constexpr int kCommandPauseMs = 100;

void writeText(CommPort& port, const std::string& text) {
  port.write(text.data(), static_cast<int>(text.size()));
}

// The text and its CR go out as two separate writes, as ToolTraffic does.
void command(CommPort& port, const char* text) {
  writeText(port, text);
  writeText(port, "\r");
}

// %.15g prints whole counts without a decimal part: 32 becomes "32".
std::string CountText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
}  // namespace

void RfToolsController::attachRssiAndRange(const RssiRangeWindows& windows) {
  // This must run before either tool starts, because both dereference these pointers, which are
  // null until then.
  windows_ = windows;
  windows_.RSSIForm->OnClose = [this] { SendStopData(); };
  // The stop empties the receive buffer once it has run; the timer is the chart's to turn off
  // only while the scan holds it.
  windows_.RSSIForm->BeforeClose = [this] {
    if (running_ == RfTool::RSSI) timer_.setEnabled(false);
    SendStopData();
  };
  connect(windows_.DXRangeRequest->Button1, &QPushButton::clicked, this, [this] { Proceed(); });
  connect(windows_.DXRangeRequest->Button2, &QPushButton::clicked, windows_.DXRangeRequest,
          &QDialog::reject);
  // Cancel, Esc and the close box alike: a request left without OK stops the tool.
  connect(windows_.DXRangeRequest, &QDialog::rejected, this, [this] { ProcessCancel(); });
}

void RfToolsController::RSSIRadioButtonClick() {
  // The checks and their messages run first; a refusal leaves the tool unstarted.
  if (!prepare(RfTool::RSSI)) return;
  windows_.Form3->show();
  // Tag 0 makes the first tick send "kd5" rather than parse.
  windows_.RSSIForm->Tag = 0;
  enterTool(RfTool::RSSI);
  if (!wakeFor(RfTool::RSSI)) return;
  // A false result means the exchange did not run, and the tool goes no further.
  const bool started = exchange([this] {
    SendTraffic(port(), StartTraffic(RfTool::RSSI, config_.RadioModel));
    WriteLogFile("Checking hopping pattern", true);
    Pause(port(), kCommandPauseMs);
  });
  if (!started) return;
  timer_.setInterval(config_.RadioModel == 420 ? kPatternWait420Ms : kPatternWaitMs);
  timer_.setHandler([this] { ProcessHoppingPattern(); });
  timer_.setEnabled(true);
  // Emptying the buffer after the start leaves only the tail of the "kd4" reply and what follows
  // for the parse.
  port().resetReceiveBuffer();
}

void RfToolsController::ProcessHoppingPattern() {
  // A tick that comes while another exchange holds the line, or after the tool has stopped, does
  // nothing; the timer simply fires again.
  if (ExchangeBusy(port()) || running_ != RfTool::RSSI) return;
  TRSSIForm& form = *windows_.RSSIForm;
  if (form.Tag == 0) {
    if (!exchange([this] { command(port(), "kd5"); })) return;
    form.Tag = 1;
    timer_.setInterval(config_.RadioModel == 6310 ? kCountWait6310Ms : kCountWaitMs);
    return;
  }
  // The timer is off while the pattern is parsed, so no tick re-enters during the pauses or
  // message boxes below.
  timer_.setEnabled(false);
  if (!exchange([this] { Pause(port(), kCommandPauseMs); })) return;
  // Tag 2 tells the first ProcessRSSIData tick to find the stream's start marker.
  form.Tag = 2;
  const std::string s = ReadReceiveText(port().ring());
  if (Prefs.ErrorLevel >= 10) WriteLogFile(s, true);
  const bool ioRadio = CurrentRadioVariant() == RadioVariant::IORadio;
  const HoppingPattern hops = ParseHoppingPattern(s, ioRadio);
  WriteLogFile("Number of Channels :" + CountText(hops.ChannelCount), true);
  // This also catches an unreadable count field, which parses as one channel.
  if (hops.ChannelCount < kMinimumChannels) {
    ShowMessage(tr("RSSI Channel Error"), tr("RSSI Channel Error"), MB_OK);
    windows_.Form3->hide();
    SendStopData();
    return;
  }
  LayoutRssiChart(form.chart(), hops.ChannelCount);
  form.update();
  // A new stream replaces any left by an earlier scan.
  rssiStream_ = RssiStream(hops.ChannelCount, hops.HopPattern);
  WriteLogFile("The hopping pattern is :", true);
  WriteLogFile(hops.HopPattern, true);
  if (!exchange([this] { command(port(), "kd8"); })) return;
  timer_.setInterval(kStreamWaitMs);
  timer_.setHandler([this] { ProcessRSSIData(); });
  timer_.setEnabled(true);
}

void RfToolsController::ProcessRSSIData() {
  if (ExchangeBusy(port()) || running_ != RfTool::RSSI || rssiDrawing_) return;
  TRSSIForm& form = *windows_.RSSIForm;
  // Once started (Tag 1), each tick draws what has arrived since the last one.
  if (form.Tag != 2) return drawRssiRecords(ReadReceiveText(port().ring()));
  form.Tag = 1;
  if (!rssiStream_.start(ReadReceiveText(port().ring()))) {
    ShowMessage(tr("RSSI Channel Problem"), tr("RSSI Error"), MB_OK);
    windows_.Form3->hide();
    SendStopData();
    return;
  }
  timer_.setInterval(kDrawIntervalMs);
  windows_.Form3->hide();
  form.show();
  // Draws the records that start kept after the marker, adding no new text.
  drawRssiRecords({});
}

void RfToolsController::drawRssiRecords(const std::string& text) {
  // Held for the whole draw, because processEvents below can deliver another timer tick.
  rssiDrawing_ = true;
  TRSSIForm& form = *windows_.RSSIForm;
  // The thresholds are read once for each batch of records.
  const Thresholds t = CurrentThresholds();
  rssiStream_.take(text, [&](int reading, int channel) {
    DrawRssiBar(form.chart(), channel,
                RssiBarFor(reading, RSSIFloor, RSSIScale, t.RSSIMedium, t.RSSILow));
    form.update();
    // The chart repaints and Done or Close answer while a long read is drawn.
    QCoreApplication::processEvents();
  });
  rssiDrawing_ = false;
}
