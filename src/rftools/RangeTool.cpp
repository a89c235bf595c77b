// SPDX-License-Identifier: Apache-2.0
// The range (DX) optimisation: after the user confirms and picks a distance band, the link to
// the base is checked with the receive-only stream, the dx value is swept 0, 2 ... 62 under the
// bi-directional stream, and the middle of the good values plus the band's offset is written
// and stored.
#include <QApplication>
#include <QPushButton>

#include "CommPort.h"
#include "Config.h"
#include "Dx.h"
#include "Dxrequest.h"
#include "Exchange.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "PacketCount.h"
#include "ReceiveText.h"
#include "RfToolsController.h"

namespace {
// The tag goes from 0 through 20 on retries, so the link is checked up to 22 times, about 44
// seconds, before giving up.
constexpr int kLinkCheckMs = 2000, kLinkRetries = 20, kLinkGoodPercent = 50;
// Each sweep tick adds one to the progress bar from 20. The both-ends choice jumps it to 90.
constexpr int kSweepStartProgress = 20, kBothEndsProgress = 90;
constexpr int kCommandPauseMs = 100;
constexpr int kTickX = 50, kFirstTickY = 10;

void writeText(CommPort& port, const std::string& text) {
  port.write(text.data(), static_cast<int>(text.size()));
}

// Commands end with a carriage return.
void command(CommPort& port, const std::string& text) {
  writeText(port, text);
  writeText(port, "\r");
}
}  // namespace

// enterTool comes before the wake, so no other tool can be picked while the radio is woken. The
// request window is opened without blocking.
void RfToolsController::RangeRadioButtonClick() {
  if (!prepare(RfTool::Range)) return;
  enterTool(RfTool::Range);
  if (!wakeFor(RfTool::Range)) return;
  windows_.DXRangeRequest->open();
}

void RfToolsController::ProcessCancel() {
  // Once a stop has run, running_ is None and Cancel does nothing more.
  if (running_ != RfTool::Range) return;
  SendStopData();
}

void RfToolsController::Proceed() {
  windows_.DXRangeRequest->hide();
  TDXRange& range = *windows_.DXRange;
  // The choice runs modally, and a stop may happen meanwhile, so the tool is checked again
  // afterwards.
  const int answer = range.exec();
  if (running_ != RfTool::Range) return;
  // Closing the choice without OK wants no optimisation either.
  if (answer != QDialog::Accepted || range.Tag == -1) {
    SendStopData();
    return;
  }
  dxOffset_ = range.Tag;
  // Every run sweeps from value 0 with a clean table.
  sweep_ = DxSweep{};
  // The radio starts at dx 0, matching the sweep's first slot, and then streams receive-only. A
  // false result means a stop has already been carried out.
  const bool started = exchange([this] {
    writeText(port(), "\r");
    command(port(), "dx0");
    Pause(port(), kCommandPauseMs);
    command(port(), "kd1");
  });
  if (!started) return;
  page_.DebugGroupBox->window()->setCursor(Qt::WaitCursor);
  // This flag lets endRange restore the cursor however the run ends.
  hourglass_ = true;
  // Here the tag counts poor link checks.
  timer_.tag = 0;
  timer_.setHandler([this] { CheckDXLink(); });
  timer_.setInterval(kLinkCheckMs);
  timer_.setEnabled(true);
}

void RfToolsController::stepProgress() {
  QProgressBar* bar = windows_.ProgressBar1;
  bar->setValue(std::min(bar->value() + 1, bar->maximum()));
}

void RfToolsController::CheckDXLink() {
  // The timer stays on after a skipped tick, so the check is tried again at the next interval.
  if (ExchangeBusy(port()) || running_ != RfTool::Range) return;
  // The timer is off while the tick works, so a message box's event loop cannot start another
  // check. Retries turn it back on.
  timer_.setEnabled(false);
  const std::string text = ReadReceiveText(port().ring());
  if (Prefs.ErrorLevel > 10) WriteLogFile(text, true);
  // In the receive-only stream the good character is '0'.
  const double percent = GoodPacketShare(text, '0', '0', '0') * 100.0;
  if (percent < kLinkGoodPercent) {
    if (timer_.tag <= kLinkRetries) {
      ++timer_.tag;
      stepProgress();
      timer_.setEnabled(true);
      return;
    }
    windows_.ProgressBar1->setValue(0);
    ShowMessage(tr("Cannot establish communications with base radio"), tr("Cannot Find Base Radio"),
                MB_OK);
    SendStopData();
    return;
  }
  timer_.tag = 0;
  WriteLogFile("Receive data ok", true);
  if (!exchange([this] { command(port(), "kd6"); })) return;
  // Bytes from the receive-only stream are dropped so the first sweep tick counts only
  // bi-directional data.
  port().resetReceiveBuffer();
  windows_.ProgressBar1->setValue(kSweepStartProgress);
  timer_.setInterval(kDxIntervalMs);
  timer_.setHandler([this] { ProcessDXData(); });
  timer_.setEnabled(true);
}

void RfToolsController::ProcessDXData() {
  if (ExchangeBusy(port()) || running_ != RfTool::Range) return;
  // The written value is logged before RecordDxTick moves DXCommand on to the next value.
  WriteLogFile("DX value is : " + WrittenDxDigits(sweep_), true);
  const std::string text = ReadReceiveText(port().ring());
  WriteLogFile(text, true);
  WriteLogFile("Length:" + std::to_string(text.size()), true);
  // Logged as the packet tests log their ticks.
  const DxShares shares{CountGoodPackets(text, kTickX, kFirstTickY, '3', '7', '7'),
                        CountGoodPackets(text, kTickX, kFirstTickY, '4', '4', '4'),
                        CountGoodPackets(text, kTickX, kFirstTickY, '0', '0', '0')};
  const DxTick tick = RecordDxTick(sweep_, shares);
  // Mostly '4' shortens the next wait to 1 second; otherwise it is 5.
  timer_.setInterval(tick.intervalMs);
  stepProgress();
  // A repeat keeps the current value, so only an advance sends a command.
  if (tick.advanced && !exchange([&] {
        command(port(), tick.command);
        Pause(port(), kCommandPauseMs);
      }))
    return;
  if (!tick.finished) return;
  timer_.setEnabled(false);
  port().resetReceiveBuffer();
  // kd0 ends the stream before the results are judged.
  if (!exchange([this] { command(port(), "kd0"); })) return;
  WriteLogFile("3's  0's  4's", true);
  // Only the even slots 0 to 62 are logged, in the header's order: good, zeros, fours.
  for (int n = 0; n <= 62; n += 2) {
    const DxResult& r = sweep_.DXResults[static_cast<std::size_t>(n)];
    WriteLogFile(std::to_string(r.good) + "    " + std::to_string(r.zeros) + "    " +
                     std::to_string(r.fours),
                 true);
  }
  FindDXValue();
}

void RfToolsController::FindDXValue() {
  // The qualifier picks the free function rather than this member.
  const DxChoice choice = ::FindDXValue(sweep_.DXResults);
  if (choice.bothEnds) {
    windows_.ProgressBar1->setValue(kBothEndsProgress);
    sweep_.DXIndex = choice.index;
    WriteLogFile("The DX value before the offset is :" + std::to_string(choice.index), true);
    return SetDXValue();
  }
  WriteLogFile("First Good DX value: " + std::to_string(choice.first), true);
  WriteLogFile("Ending DX value: " + std::to_string(choice.last), true);
  // No good value between 2 and 62 ends the run with the Poor Comm message.
  if (!choice.found) {
    ShowMessage(tr("Poor communication with base radio."), tr("Poor Comm"), MB_OK);
    SendStopData();
    return;
  }
  sweep_.DXIndex = choice.index;
  WriteLogFile("The DX value before the offset is : " + std::to_string(choice.index), true);
  SetDXValue();
}

void RfToolsController::SetDXValue() {
  port().resetReceiveBuffer();
  WriteLogFile("DXOffset is: " + std::to_string(dxOffset_), true);
  // Example: a band offset of 192 and a middle of 20 give "D4".
  const std::string digits = FinalDxDigits(dxOffset_, sweep_.DXIndex);
  WriteLogFile("The final dx value is: " + digits, true);
  // DXCommand's written slot now holds the final value.
  sweep_.DXCommand.replace(2, 2, digits);
  // The value is written and stored as one: a stop asked for meanwhile comes after both.
  const bool stored = exchange([&] {
    command(port(), "dx" + digits);
    Pause(port(), kCommandPauseMs);
    command(port(), "m>");
    // Storing leaves configuration mode.
    config_.configMode = false;
  });
  // A false result means the exchange has already carried out a stop, so it is not sent twice.
  if (stored) SendStopData();
}

// The hourglass of a range run goes when the run ends, however it ends.
void RfToolsController::endRange() {
  // Nothing is restored unless Proceed set the hourglass.
  if (!hourglass_) return;
  page_.DebugGroupBox->window()->unsetCursor();
  hourglass_ = false;
}
