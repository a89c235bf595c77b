// SPDX-License-Identifier: Apache-2.0
// The RSSI scan and the range optimisation against the simulated radio. The timer's stages
// are driven by calling their handlers, so the tests wait only for the radio's replies.
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "AfterOnClock.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "Dx.h"
#include "Dxrequest.h"
#include "Exchange.h"
#include "Main.h"
#include "MainWindowFixture.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RfToolsController.h"
#include "Rssi.h"
#include "RssiScale.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "Wait.h"
#include "ui_Main.h"

namespace {

struct ReadRecords : MainWindowFixture {
  using MainWindowFixture::ReadRecord;
};

struct RssiRange : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }

  // The tests put the test streams into the receive ring themselves, between the radio's
  // answers: the radio answers at once (unpaced), so its answers are in before a stream.
  void start(const std::string& options) {
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options + ",paced=0"));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
    port().close();
    ASSERT_TRUE(port().open("COM1"));
    DefaultCommSettings(settings());
    ASSERT_NE(WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos);
    const Preferences prefs = Prefs;
    form->Config = ReadRecords::ReadRecord({});
    form->ShowReadout(ReadoutResult{});
    Prefs = prefs;
    form->Config.SessionActive = true;
    // Both tools refuse a minimum packet above 1, the range tool a transmit delay.
    form->Config.minimumPacket.edited = 1;
    form->Config.transmitDelay.edited = 0;
    form->show();
    // A 6310 at the calibration of a new init.ini.
    RSSIFloor = 55;
    RSSICeiling = 125;
    RSSIScale = RssiScaleFor(RSSICeiling, RSSIFloor);
    MessageBoxScript::clear();
    link->clearWritten();
  }
  Ui::TForm1& ui() { return *form->uiForTests(); }
  RfToolsController& tools() { return *form->RfTools; }
  // The test runs the timer's stages itself.
  void holdTimer() { form->SystemTimer->setEnabled(false); }
  // The range tool started and the band of `item` chosen; the link check is next.
  void proceedRange(int item) {
    ui().RangeRadioButton->click();
    ASSERT_TRUE(form->DXRangeRequest->isVisible());
    QTimer::singleShot(0, [this, item] {
      form->DXRange->items->button(item)->click();
      form->DXRange->Button1->click();
    });
    form->DXRangeRequest->Button1->click();
    holdTimer();
  }
  // The RSSI scan started, its "kd5" sent: the next stage reads the pattern.
  void startScan() {
    MessageBoxScript::setNextAnswer(IDOK);  // "No DCD" when the terminal page shows none
    ui().RSSIRadioButton->click();
    holdTimer();
    tools().ProcessHoppingPattern();
  }
  void stream(const std::string& bytes) {
    const std::size_t before = port().ring().pending();
    link->send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return port().ring().pending() >= before + bytes.size(); }));
  }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
  // The main window's session: its port and line settings.
  CommPort& port() { return form->session().port(); }
  CommSettingsRecord& settings() { return form->session().CommSettings(); }
};

using RssiRangeSlow = RssiRange;

TEST_F(RssiRangeSlow, TheChartShowsEachChannelsLevelThroughWholeHopCycles) {
  start("model=1,channels=20");
  std::vector<int> levels;
  for (int ch = 0; ch < 20; ++ch) levels.push_back(56 + ch * 3);
  radio->withRadio([&](SimRadio& r) { r.setRssiLevels(levels); });
  MessageBoxScript::setNextAnswer(IDOK);  // "No DCD" when the terminal page shows none

  ui().RSSIRadioButton->click();
  EXPECT_EQ(link->writtenText(), "\rkd4\r");
  EXPECT_EQ(form->SystemTimer->interval(), 4000);
  EXPECT_TRUE(form->Form3->isVisible());
  EXPECT_FALSE(ui().KD1RadioButton->isEnabled());
  holdTimer();

  Pause(port(), 800);  // the radio's pattern reply
  tools().ProcessHoppingPattern();
  EXPECT_EQ(link->writtenText(), "\rkd4\rkd5\r");
  EXPECT_EQ(form->SystemTimer->interval(), 2000);
  Pause(port(), 200);
  tools().ProcessHoppingPattern();
  EXPECT_EQ(link->writtenText(), "\rkd4\rkd5\rkd8\r");
  const RssiChart& chart = form->RSSIForm->chart();
  EXPECT_TRUE(chart.bars[19].visible);
  EXPECT_FALSE(chart.bars[20].visible);
  EXPECT_TRUE(chart.labels[1].visible) << "fewer than 30 channels: even labels";
  EXPECT_TRUE(form->SystemTimer->enabled());
  holdTimer();

  Pause(port(), 300);
  tools().ProcessRSSIData();
  EXPECT_FALSE(form->Form3->isVisible());
  EXPECT_TRUE(form->RSSIForm->isVisible());
  EXPECT_EQ(form->SystemTimer->interval(), 250);
  holdTimer();
  // Several cycles of 21 hops at 20 ms, read in a few ticks: no bar drifts to another channel.
  for (int tick = 0; tick < 4; ++tick) {
    Pause(port(), 400);
    tools().ProcessRSSIData();
  }
  for (int ch = 0; ch < 20; ++ch) {
    SCOPED_TRACE(ch);
    const RssiBarLevel want = RssiBarFor(levels[ch], 55, RSSIScale, 60, 80);
    EXPECT_EQ(chart.bars[ch].top, static_cast<int>(want.top));
    EXPECT_EQ(chart.bars[ch].color, want.color);
  }

  link->clearWritten();
  ui().DoneRadioButton->click();
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_TRUE(form->RSSIForm->isVisible()) << "stopping leaves the chart";
  form->RSSIForm->CloseButton->click();
  EXPECT_FALSE(form->RSSIForm->isVisible());
}

TEST_F(RssiRange, ChannelErrorsStopTheScan) {
  start("model=1,channels=20");
  MessageBoxScript::setNextAnswer(IDOK);
  ui().RSSIRadioButton->click();
  holdTimer();
  // Nothing came back: the count reads 1.
  port().resetReceiveBuffer();
  tools().ProcessHoppingPattern();
  port().resetReceiveBuffer();
  tools().ProcessHoppingPattern();
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "RSSI Channel Error");
  EXPECT_FALSE(form->Form3->isVisible());
  EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  EXPECT_EQ(tools().running(), RfTool::None);
}

// Each sweep tick reads 40 status characters: all good at dx 10 to 30, mostly '4' elsewhere.
void RunSweep(RssiRange& t, std::string& wire, int& progress) {
  t.link->clearWritten();
  t.proceedRange(2);  // 6 - 12 miles
  EXPECT_FALSE(t.ui().DoneRadioButton->isEnabled());
  EXPECT_EQ(t.form->cursor().shape(), Qt::WaitCursor);
  t.stream(std::string(20, '0'));
  t.tools().CheckDXLink();
  EXPECT_EQ(t.form->SystemTimer->interval(), 5000);
  for (int dx = 0; dx <= 62; dx += 2) {
    t.holdTimer();
    const bool good = dx >= 10 && dx <= 30;
    t.stream(good ? std::string(40, '3') : std::string(40, '4'));
    t.tools().ProcessDXData();
    if (dx < 62) {
      EXPECT_EQ(t.form->SystemTimer->interval(), good ? 5000 : 1000) << dx;
    }
  }
  wire = t.link->writtenText();
  progress = t.ui().ProgressBar1->value();
}

TEST_F(RssiRangeSlow, ASweepStoresTheMiddleOfTheGoodValuesAndASecondRunDoesTheSame) {
  start("model=1,linked=0");
  std::string expected = "\rdx0\rkd1\rkd6\r";
  const char* digits = "0123456789abcdef";
  for (int v = 2; v <= 64; v += 2)
    expected += std::string("dx") + digits[v / 16] + digits[v % 16] + "\r";
  expected += "kd0\rdx54\rm>\r";

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    std::string wire;
    int progress = 0;
    RunSweep(*this, wire, progress);
    // The first run's "m>" took the radio out of configuration mode: the second wakes it.
    EXPECT_EQ(wire, (run == 2 ? ":krx6310:krx6310\r" : "") + expected);
    EXPECT_EQ(progress, 52);
    EXPECT_EQ(tools().sweep().DXIndex, 20);
    EXPECT_EQ(tools().running(), RfTool::None);
    EXPECT_TRUE(ui().DoneRadioButton->isChecked());
    EXPECT_TRUE(ui().DoneRadioButton->isEnabled());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->Config.configMode) << "m> stored and left configuration mode";
    std::string stored;
    radio->withRadio([&](SimRadio& r) { stored = r.value("dx", true); });
    EXPECT_EQ(stored, "54");
    EXPECT_TRUE(MessageBoxScript::shown().empty());
  }
}

// A stop never goes inside another exchange and is never dropped: it follows the exchange in
// flight, and the tool goes no further.
TEST_F(RssiRange, AStopDuringTheScansExchangesFollowsThem) {
  start("model=1,channels=20");
  // Done while the "kd5" write is held (flow control): not inside the command.
  MessageBoxScript::setNextAnswer(IDOK);
  ui().RSSIRadioButton->click();
  holdTimer();
  link->clearWritten();
  link->stallWrites(true);
  {
    const AfterOnClock done(30, [this] { ui().DoneRadioButton->click(); });
    const AfterOnClock released(150, [this] { link->stallWrites(false); });
    tools().ProcessHoppingPattern();
  }
  EXPECT_EQ(link->writtenText(), "kd5\rkd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);

  // Done during the pause before the pattern is read: "kd0" after it, and no "kd8".
  startScan();
  link->clearWritten();
  {
    const AfterOnClock done(30, [this] { ui().DoneRadioButton->click(); });
    tools().ProcessHoppingPattern();
  }
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);
  EXPECT_FALSE(form->SystemTimer->enabled());
  EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  EXPECT_TRUE(ui().RSSIRadioButton->isEnabled());
}

TEST_F(RssiRange, ClosingTheChartDuringAnotherExchangeStopsAfterIt) {
  start("model=1,linked=0");
  // The chart an earlier scan left open is closed while the range sweep waits after "dx02":
  // the bi-directional stream is ended after that pause.
  form->RSSIForm->show();
  proceedRange(1);
  stream(std::string(20, '0'));
  tools().CheckDXLink();
  holdTimer();
  stream(std::string(40, '4'));
  link->clearWritten();
  {
    const AfterOnClock closed(30, [this] { form->RSSIForm->CloseButton->click(); });
    tools().ProcessDXData();
  }
  EXPECT_EQ(link->writtenText(), "dx02\rkd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);
  EXPECT_FALSE(form->SystemTimer->enabled());
  EXPECT_TRUE(ui().DoneRadioButton->isEnabled());

  // Closed while no tool runs, during a query's wait: "kd0" follows the query.
  form->RSSIForm->show();
  link->clearWritten();
  const AfterOnClock closed(30, [this] { form->RSSIForm->CloseButton->click(); });
  SendCommand(port(), "wb?", PreferredExchange(), 1);
  ASSERT_TRUE(closed.ran());
  // The stop is tried again on one of Qt's timers.
  EXPECT_TRUE(WaitUntilInRealPace([this] { return link->writtenText() == "wb?\rkd0\r"; }))
      << link->writtenText();
}

// Closing the chart turns off the main window's timer only while the scan holds it.
TEST_F(RssiRange, ClosingTheChartLeavesTheTimerOfAnotherUser) {
  start("model=1");
  form->RSSIForm->show();
  bool fired = false;
  form->SystemTimer->setInterval(300);
  form->SystemTimer->setHandler([&fired] { fired = true; });
  form->SystemTimer->setEnabled(true);
  form->RSSIForm->CloseButton->click();
  EXPECT_EQ(link->writtenText(), "kd0\rkd0\r") << "Close stops, and so does the window's closing";
  EXPECT_FALSE(form->RSSIForm->isVisible());
  EXPECT_TRUE(form->SystemTimer->enabled());
  EXPECT_TRUE(WaitUntilInRealPace([&fired] { return fired; }));  // the window's timer is Qt's
}

// The sweep logs each tick's shares as the packet tests do, and decides on the whole
// percentages it stores: 151 '4' of 200 are kept as 75, which is not above 75.
TEST_F(RssiRange, SweepTicksLogTheirSharesAndDecideOnStoredPercentages) {
  Prefs.ErrorLevel = 11;
  start("model=1,linked=0");
  proceedRange(1);
  stream(std::string(20, '0'));
  tools().CheckDXLink();
  holdTimer();
  stream("33334440");
  tools().ProcessDXData();
  const std::string log = readRaw("logfile.dat");
  const std::string t = "33334440\r\n";
  EXPECT_NE(log.find("DX value is : 00\r\n" + t + "Length:8\r\n" + t + "0.5\r\n" + t + "0.375\r\n" +
                     t + "0.125\r\n"),
            std::string::npos)
      << log;

  holdTimer();
  port().resetReceiveBuffer();  // the radio's answer to "dx02"
  stream(std::string(151, '4') + std::string(49, 'x'));
  tools().ProcessDXData();
  EXPECT_EQ(tools().sweep().DXResults[2].fours, 75);
  EXPECT_EQ(form->SystemTimer->interval(), 5000);
}

TEST_F(RssiRange, TheLinkCheckGivesUpAfter22PoorChecks) {
  start("model=1,linked=0");
  proceedRange(1);
  ui().ProgressBar1->setValue(0);
  link->clearWritten();
  // 45 % '0': poor. 21 checks go on, each a step of the progress bar.
  const std::string poor = std::string(9, '0') + std::string(11, '1');
  for (int check = 1; check <= 21; ++check) {
    stream(poor);
    tools().CheckDXLink();
    ASSERT_TRUE(form->SystemTimer->enabled()) << check;
    EXPECT_EQ(form->SystemTimer->interval(), 2000);
    holdTimer();
  }
  EXPECT_EQ(ui().ProgressBar1->value(), 21);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  EXPECT_EQ(link->writtenText(), "");

  stream(poor);
  tools().CheckDXLink();
  ASSERT_EQ(captions(), std::vector<QString>{"Cannot Find Base Radio"});
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Cannot establish communications with base radio");
  EXPECT_EQ(ui().ProgressBar1->value(), 0);
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);
  EXPECT_FALSE(form->SystemTimer->enabled());
}

TEST_F(RssiRange, CancelAndTheNearBandStopWithoutWriting) {
  start("model=1");
  ui().RangeRadioButton->click();
  form->DXRangeRequest->Button2->click();
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);
  EXPECT_TRUE(ui().DoneRadioButton->isEnabled());

  link->clearWritten();
  ui().RangeRadioButton->click();
  QTimer::singleShot(0, [this] {
    form->DXRange->items->button(0)->click();
    form->DXRange->Button1->click();
  });
  form->DXRangeRequest->Button1->click();
  EXPECT_EQ(form->DXRange->Tag, -1);
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_EQ(tools().running(), RfTool::None);
}

}  // namespace
