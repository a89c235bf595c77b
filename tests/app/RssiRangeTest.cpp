// The RSSI scan and the range optimisation against the simulated radio. The timer's stages
// are driven by calling their handlers, so the tests wait only for the radio's replies.
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "CommandProtocol.h"
#include "Dx.h"
#include "Dxrequest.h"
#include "Exchange.h"
#include "Main.h"
#include "MainWindowFixture.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "RfToolsController.h"
#include "Rssi.h"
#include "RssiScale.h"
#include "SimRadioPeer.h"
#include "Wait.h"
#include "ui_Main.h"

namespace {

struct ReadRecords : MainWindowFixture {
  using MainWindowFixture::ReadRecord;
};

struct RssiRange : PortFixture {
  void TearDown() override {
    form.reset();
    Prefs = Preferences{};
    PortFixture::TearDown();
  }

  void start(const std::string& options) {
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
    CloseCommPort();
    ASSERT_TRUE(OpenCommPort("COM1"));
    DefaultCommSettings(CommSettings);
    ASSERT_NE(WakeRadio(WakeProfile::Dialog).find("Error"), std::string::npos);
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
  void stream(const std::string& bytes) {
    const std::size_t before = ReceiveBuffer.pending();
    link->send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return ReceiveBuffer.pending() >= before + bytes.size(); }));
  }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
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

  Pause(800);  // the radio's pattern reply
  tools().ProcessHoppingPattern();
  EXPECT_EQ(link->writtenText(), "\rkd4\rkd5\r");
  EXPECT_EQ(form->SystemTimer->interval(), 2000);
  Pause(200);
  tools().ProcessHoppingPattern();
  EXPECT_EQ(link->writtenText(), "\rkd4\rkd5\rkd8\r");
  const RssiChart& chart = form->RSSIForm->chart();
  EXPECT_TRUE(chart.bars[19].visible);
  EXPECT_FALSE(chart.bars[20].visible);
  EXPECT_TRUE(chart.labels[1].visible) << "fewer than 30 channels: even labels";
  EXPECT_TRUE(form->SystemTimer->enabled());
  holdTimer();

  Pause(300);
  tools().ProcessRSSIData();
  EXPECT_FALSE(form->Form3->isVisible());
  EXPECT_TRUE(form->RSSIForm->isVisible());
  EXPECT_EQ(form->SystemTimer->interval(), 250);
  holdTimer();
  // Several cycles of 21 hops at 20 ms, read in a few ticks: no bar drifts to another channel.
  for (int tick = 0; tick < 4; ++tick) {
    Pause(400);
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
  ResetReceiveBuffer();
  tools().ProcessHoppingPattern();
  ResetReceiveBuffer();
  tools().ProcessHoppingPattern();
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "RSSI Channel Error");
  EXPECT_FALSE(form->Form3->isVisible());
  EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  EXPECT_EQ(tools().running(), RfTool::None);
}

// Each sweep tick reads 40 status characters: all good at dx 10 to 30, mostly '4' elsewhere.
void RunSweep(RssiRange& t, std::string& wire, int& progress) {
  t.ui().RangeRadioButton->click();
  ASSERT_TRUE(t.form->DXRangeRequest->isVisible());
  EXPECT_FALSE(t.ui().DoneRadioButton->isEnabled());
  t.link->clearWritten();
  QTimer::singleShot(0, [&t] {
    t.form->DXRange->items->button(2)->click();  // 6 - 12 miles
    t.form->DXRange->Button1->click();
  });
  t.form->DXRangeRequest->Button1->click();
  EXPECT_EQ(t.form->cursor().shape(), Qt::WaitCursor);
  t.holdTimer();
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
    EXPECT_EQ(wire, expected);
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
