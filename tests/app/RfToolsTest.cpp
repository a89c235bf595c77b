// SPDX-License-Identifier: Apache-2.0
// The RF tools against the simulated radio: what goes over the wire to start and stop each
// test, the checks and their messages, the gauges a tick sets, and the transmit test.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "AfterOnClock.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "Config.h"
#include "Exchange.h"
#include "Kd1.h"
#include "Kd6.h"
#include "Main.h"
#include "MainWindowFixture.h"
#include "PacketCount.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RfToolsController.h"
#include "RuvUruPage.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "Transmit.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {

// The record a read-out leaves (every parameter read, nothing changed).
struct ReadRecords : MainWindowFixture {
  using MainWindowFixture::ReadRecord;
};

struct RfTools : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }

  // A main window showing the radio as a read-out leaves it (the tools need no more than the
  // record), the radio awake in configuration mode, the wire record empty.
  void start(const std::string& options, RadioSetup setup = {}, uint32_t rate = 9600) {
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
    port().close();
    ASSERT_TRUE(port().open("COM1"));
    DefaultCommSettings(settings());
    settings().BaudRate = rate;
    ASSERT_NE(WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos);
    const Preferences prefs = Prefs;
    form->Config = ReadRecords::ReadRecord(setup);
    form->ShowReadout(ReadoutResult{});
    Prefs = prefs;
    form->Config.SessionActive = true;
    form->show();
    MessageBoxScript::clear();
    link->clearWritten();
  }
  Ui::TForm1& ui() { return *form->uiForTests(); }
  // The user selects a tool button.
  void choose(QRadioButton* button) { button->click(); }
  bool tabShown(QWidget* page) {
    return ui().PageControl1->isTabVisible(ui().PageControl1->indexOf(page));
  }
  bool radioInConfigMode() {
    bool c = false;
    radio->withRadio([&](SimRadio& r) { c = r.configMode(); });
    return c;
  }
  // Bytes as if the radio had streamed them, delivered to the receive ring.
  void stream(const std::string& bytes) {
    const std::size_t before = port().ring().pending();
    link->send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return port().ring().pending() >= before + bytes.size(); }));
  }
  std::string captionsShown() {
    std::string text;
    for (const auto& m : MessageBoxScript::shown()) text += m.caption.toStdString() + ";";
    return text;
  }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
  // The main window's session: its port and line settings.
  CommPort& port() { return form->session().port(); }
  CommSettingsRecord& settings() { return form->session().CommSettings(); }
};

// Start traffic with its fixed pauses, live streams and the transmit test's seconds.
using RfToolsSlow = RfTools;
// The packet tests' ticks and the transmit test's seconds come from Qt's timers.
using RfToolsRealTimeSlow = InRealTime<RfTools>;

// How many times `text` is `unit` repeated; -1 when it is something else.
int Repeats(const std::string& text, const std::string& unit) {
  if (text.size() % unit.size() != 0) return -1;
  for (std::size_t i = 0; i < text.size(); i += unit.size())
    if (text.compare(i, unit.size(), unit) != 0) return -1;
  return static_cast<int>(text.size() / unit.size());
}

}  // namespace

TEST_F(RfToolsSlow, StartAndStopTrafficByModelAndVariant) {
  struct Case {
    const char* options;
    int model;
    uint32_t rate;
    int ioRadio;
    QRadioButton* Ui::TForm1::*button;
    const char* start;
    const char* stop;
  };
  const Case cases[] = {
      {"model=1", 6310, 9600, 0, &Ui::TForm1::KD1RadioButton, "\rkd1\r", "kd0\r"},
      {"model=1", 6310, 9600, 0, &Ui::TForm1::KD6RadioButton, "\rkd6\r", "kd0\r"},
      {"model=4", 6350, 9600, 0, &Ui::TForm1::KD6RadioButton, "\rky1\rkd2\r", "\rky0\rkd0\r"},
      {"model=5", 420, 9600, 0, &Ui::TForm1::KD1RadioButton, "\rkd1\r", "\rky0\rkd0\r"},
      {"model=1,variant=ioradio", 6310, 38400, 1, &Ui::TForm1::KD1RadioButton, "krx6\r\rkd1\r",
       "kd0\r\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Prefs = Preferences{};
    Prefs.IORadio = c.ioRadio;
    start(c.options, {.model = c.model, .family = c.model == 6350 ? 2 : 1}, c.rate);
    choose(ui().*c.button);
    EXPECT_EQ(link->writtenText(), c.start);
    EXPECT_TRUE(form->SystemTimer->enabled());
    EXPECT_EQ(form->SystemTimer->interval(), 1000);
    EXPECT_FALSE(tabShown(ui().ParametersPage));
    EXPECT_FALSE(ui().RSSIRadioButton->isEnabled());
    if (c.ioRadio) {
      const auto written = link->written();
      ASSERT_GE(written.size(), 3u);
      EXPECT_GE(written[2].at - written[1].at, std::chrono::milliseconds(1000))
          << "the IORadio prefix is followed by a 1000 ms pause";
    }

    link->clearWritten();
    choose(ui().DoneRadioButton);
    EXPECT_EQ(link->writtenText(), c.stop);
    EXPECT_FALSE(form->SystemTimer->enabled());
    EXPECT_TRUE(ui().DoneRadioButton->isChecked());
    EXPECT_TRUE(ui().RSSIRadioButton->isEnabled());
    EXPECT_EQ(form->Config.configMode, !c.ioRadio) << "ESC ends configuration mode";
    EXPECT_EQ(radioInConfigMode(), !c.ioRadio);
    EXPECT_EQ(tabShown(ui().ParametersPage), !c.ioRadio)
        << "IORadio without SEM keeps the parameter pages hidden";
    EXPECT_TRUE(MessageBoxScript::shown().empty());

    link->clearWritten();
    choose(ui().DoneRadioButton);
    EXPECT_EQ(link->writtenText(), "") << "selecting Done again runs nothing";
    form.reset();
  }
}

TEST_F(RfTools, ChecksShowTheirMessagesAndSendNothingBeforeTheyPass) {
  start("model=1");
  RadioConfig& c = form->Config;

  // Point-multipoint with Transparent: Cancel stops (the stop routine's traffic only).
  c.routerMode.edited = 0;      // Point-MultiPoint
  c.serialProtocol.edited = 0;  // Transparent
  MessageBoxScript::setNextAnswer(IDCANCEL);
  choose(ui().KD6RadioButton);
  EXPECT_EQ(captionsShown(), "PP Problem;");
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  EXPECT_FALSE(form->SystemTimer->enabled());

  // OK goes on.
  MessageBoxScript::clear();
  link->clearWritten();
  MessageBoxScript::setNextAnswer(IDOK);
  choose(ui().KD6RadioButton);
  EXPECT_EQ(captionsShown(), "PP Problem;");
  EXPECT_EQ(link->writtenText(), "\rkd6\r");
  EXPECT_EQ(form->RfTools->running(), RfTool::KD6);
  choose(ui().DoneRadioButton);

  // DNP3: refused, nothing sent, the button stays selected and nothing else changes.
  MessageBoxScript::clear();
  link->clearWritten();
  c.routerMode.edited = -1;     // neither button
  c.serialProtocol.edited = 2;  // DNP3
  choose(ui().KD6RadioButton);
  EXPECT_EQ(captionsShown(), "DNP3 Error;");
  EXPECT_EQ(MessageBoxScript::shown()[0].text,
            "This tool cannot run in DNP3 mode.  Please switch mode and try again.");
  EXPECT_EQ(link->writtenText(), "");
  EXPECT_TRUE(ui().KD6RadioButton->isChecked());
  EXPECT_TRUE(tabShown(ui().ParametersPage));
  EXPECT_FALSE(form->SystemTimer->enabled());
}

TEST_F(RfTools, ARadioOutOfConfigurationModeIsWokenAndABusyLineRefusesTheStart) {
  start("model=1");
  // Apply's "m>" has taken the radio out of configuration mode.
  ASSERT_TRUE(WriteRawCommand(port(), "m>"));
  form->Config.configMode = false;
  link->clearWritten();
  {
    const ExchangeScope other(port());
    choose(ui().KD1RadioButton);
    EXPECT_EQ(link->writtenText(), "") << "another operation holds the line";
    EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  }
  choose(ui().KD1RadioButton);
  const std::string written = link->writtenText();
  EXPECT_NE(written.find(":krx6310"), std::string::npos) << "woken first";
  EXPECT_TRUE(written.ends_with("\rkd1\r")) << written;
  EXPECT_TRUE(form->Config.configMode);
  choose(ui().DoneRadioButton);
}

// The program took the radio out of configuration mode, so a tool start wakes it first. A click
// in that wait is not lost: Done stops the tool right after the wake-up, before its start
// commands; another tool's button cannot be chosen while a tool starts.
TEST_F(RfToolsSlow, AClickDuringTheWakeUpBeforeAToolIsNotLost) {
  struct Case {
    const char* name;
    QRadioButton* Ui::TForm1::*clicked;
    bool runs;
  };
  const Case cases[] = {{"Done", &Ui::TForm1::DoneRadioButton, false},
                        {"another tool", &Ui::TForm1::KD6RadioButton, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("model=1");
    ASSERT_TRUE(WriteRawCommand(port(), "m>"));
    form->Config.configMode = false;
    link->clearWritten();
    {
      const AfterOnClock click(100, [&] { (ui().*c.clicked)->click(); });
      choose(ui().KD1RadioButton);
    }
    const std::string written = link->writtenText();
    ASSERT_NE(written.find(":krx6310"), std::string::npos) << "woken first: " << written;
    EXPECT_EQ(written.ends_with("\rkd1\r"), c.runs) << written;
    EXPECT_EQ(written.ends_with("\rkd0\r"), !c.runs) << written;
    EXPECT_EQ(form->RfTools->running(), c.runs ? RfTool::KD1 : RfTool::None);
    EXPECT_EQ(form->SystemTimer->enabled(), c.runs);
    // The page shows what runs, so Done can stop it.
    EXPECT_EQ(ui().KD1RadioButton->isChecked(), c.runs);
    EXPECT_TRUE(ui().DoneRadioButton->isEnabled());
    link->clearWritten();
    choose(ui().DoneRadioButton);
    EXPECT_EQ(link->writtenText(), c.runs ? "kd0\r" : "");
    EXPECT_EQ(form->RfTools->running(), RfTool::None);
    form.reset();
  }
}

// In the IORadio variant every stop ends with ESC, which takes the radio out of configuration
// mode. The receive-only test's own "krx6" start brings it back, so no wake-up comes before it;
// the bi-directional test has no such start and is woken first.
TEST_F(RfToolsSlow, AfterAnIORadioStopOnlyAToolWithoutItsOwnWakeUpIsWoken) {
  Prefs.IORadio = 1;
  start("model=1,variant=ioradio", {}, 38400);
  choose(ui().KD1RadioButton);
  choose(ui().DoneRadioButton);
  ASSERT_FALSE(form->Config.configMode);

  link->clearWritten();
  choose(ui().KD1RadioButton);
  EXPECT_EQ(link->writtenText(), "krx6\r\rkd1\r");
  EXPECT_TRUE(form->Config.configMode);
  EXPECT_EQ(form->RfTools->running(), RfTool::KD1);
  choose(ui().DoneRadioButton);

  link->clearWritten();
  choose(ui().KD6RadioButton);
  const std::string written = link->writtenText();
  EXPECT_NE(written.find(":krx6310"), std::string::npos) << written;
  EXPECT_TRUE(written.ends_with("\rkd6\r")) << written;
  EXPECT_TRUE(radioInConfigMode());
  choose(ui().DoneRadioButton);
}

TEST_F(RfTools, ATickShowsTheShareOfGoodPacketsOnBothGaugesInItsColour) {
  start("model=1,linked=0");  // no stream of its own: the test streams
  choose(ui().KD1RadioButton);
  TKD1Form& window = *form->KD1Form;
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(window.CGauge1->ForeColor(), kPacketRed) << "red at creation";

  stream("00000x");
  form->RfTools->UpdateKD1Data();
  for (const TCGauge* g : {ui().KD1Gauge, window.CGauge1}) {
    EXPECT_EQ(g->Progress(), 83);
    EXPECT_EQ(g->ForeColor(), kPacketGreen);
  }
  EXPECT_TRUE(window.hasScaleTicks());

  form->RfTools->UpdateKD1Data();
  EXPECT_EQ(ui().KD1Gauge->Progress(), 83) << "an empty tick keeps the last reading";

  ConfigForm->setThresholds({55, 40, 50, 50, 1000, 60, 80});
  stream(std::string("0\r0x\0x", 6));
  form->RfTools->UpdateKD1Data();
  EXPECT_EQ(ui().KD1Gauge->Progress(), 50);
  EXPECT_EQ(ui().KD1Gauge->ForeColor(), kPacketYellow);

  choose(ui().DoneRadioButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isEnabled());
  EXPECT_EQ(ui().KD1Gauge->Progress(), 50) << "the gauges keep their reading after a stop";

  // Without the View menu's mark the window stays hidden; the page's gauge still moves.
  ui().ShowBiDirectionalBar1->setChecked(false);
  choose(ui().KD6RadioButton);
  EXPECT_FALSE(form->KD6Form->isVisible());
  stream("3377xxxxxx");
  form->RfTools->UpdateKD6Data();
  EXPECT_EQ(ui().KD6Gauge->Progress(), 40);
  EXPECT_EQ(ui().KD6Gauge->ForeColor(), kPacketYellow);
  EXPECT_EQ(form->KD6Form->CGauge1->Progress(), 40);
  choose(ui().DoneRadioButton);
}

TEST_F(RfTools, ClosingThePacketWindowStopsTheTest) {
  start("model=1");
  choose(ui().KD1RadioButton);
  link->clearWritten();
  form->KD1Form->Button1->click();
  EXPECT_EQ(link->writtenText(), "kd0\r");
  EXPECT_EQ(form->RfTools->running(), RfTool::None);
  EXPECT_TRUE(ui().DoneRadioButton->isChecked());
  EXPECT_FALSE(form->SystemTimer->enabled());
}

TEST_F(RfToolsRealTimeSlow, TheGaugesFollowTheRadiosLinkQualityWhileTheTestRuns) {
  start("model=1,quality=50");
  ConfigForm->setThresholds({55, 40, 55, 40, 1000, 60, 80});
  choose(ui().KD1RadioButton);
  ASSERT_TRUE(WaitUntil([&] { return ui().KD1Gauge->Progress() > 0; }, 4000));
  EXPECT_NEAR(ui().KD1Gauge->Progress(), 50, 6);
  EXPECT_EQ(ui().KD1Gauge->ForeColor(), kPacketYellow);

  radio->withRadio([](SimRadio& r) { r.setLinkQuality(100); });
  ASSERT_TRUE(WaitUntil([&] { return ui().KD1Gauge->Progress() == 100; }, 4000));
  EXPECT_EQ(ui().KD1Gauge->ForeColor(), kPacketGreen);
  choose(ui().DoneRadioButton);
}

TEST_F(RfTools, TransmitTestChecksComeBeforeAnyTraffic) {
  start("model=1,linked=0");
  ui().SendDataButton->click();
  EXPECT_EQ(captionsShown(), "DCD Error;");
  EXPECT_EQ(link->writtenText(), "");

  radio->withRadio([](SimRadio& r) { r.setLinked(true); });
  ASSERT_TRUE(WaitUntil([&] { return form->StatusBar1->panelText(4) == "DCD"; }));
  MessageBoxScript::clear();
  form->Config.serialProtocol.edited = 1;
  ui().SendDataButton->click();
  EXPECT_EQ(captionsShown(), "Modbus Transmit Error;");
  EXPECT_EQ(link->writtenText(), "");
}

TEST_F(RfToolsRealTimeSlow, TransmitTestSendsTheMessageEachSecondAndShowsWhatComesBack) {
  start("model=1");
  ASSERT_TRUE(WaitUntil([&] { return form->StatusBar1->panelText(4) == "DCD"; }));
  TTransmitForm& window = *form->TransmitForm;
  QTimer::singleShot(2500, &window, [&] { window.StopButton->click(); });
  ui().SendDataButton->click();

  const std::string message = "This is a test message from the Remote radio.";
  const std::string written = link->writtenText();
  const std::string start = "\rzc2\rz>\r", end = ":krx6310\rzc1\r";
  ASSERT_TRUE(written.starts_with(start) && written.ends_with(end)) << written;
  // One message a second: two in 2.5 s, give or take one on a busy machine.
  const int sent =
      Repeats(written.substr(start.size(), written.size() - start.size() - end.size()), message);
  EXPECT_GE(sent, 1) << written;
  EXPECT_LE(sent, 3) << written;
  // The partner's answers, line ends and all; the last may come after the last look.
  const int shown = Repeats(window.ReceivedText(), message + "\r\n");
  EXPECT_GE(shown, sent - 1) << window.ReceivedText();
  EXPECT_LE(shown, sent);
  if (shown > 0) {
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith(QString::fromStdString(message) + "\n"));
  }
  EXPECT_EQ(window.StatusBar1->panelText(0), "Stopping Transmission.");
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(radioInConfigMode());
  EXPECT_TRUE(form->Config.configMode);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  EXPECT_NE(readRaw("logfile.dat").find("Sending RF transmit test\r\n"), std::string::npos);
}

TEST_F(RfToolsRealTimeSlow, TransmitTestOfABaseClosedByTheCloseBoxKeepsAnUnlimitedEscapeSetting) {
  start("model=1,unit=1,escape=unlimited", {.unitType = 1});
  form->Config.escapeSeq.take(1);
  ASSERT_TRUE(WaitUntil([&] { return form->StatusBar1->panelText(4) == "DCD"; }));
  TTransmitForm& window = *form->TransmitForm;
  QTimer::singleShot(1500, &window, [&] { window.close(); });
  ui().SendDataButton->click();

  EXPECT_EQ(link->writtenText(),
            "\rzc2\rz>\rThis is a test message from the Base radio.:krx6310\rzc2\r");
  EXPECT_NE(window.StatusBar1->panelText(0), "Stopping Transmission.");
  EXPECT_TRUE(radioInConfigMode());
}
