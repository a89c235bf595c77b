// SPDX-License-Identifier: Apache-2.0
// The main window's reactions to the modem lines the receive thread reports.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <fstream>
#include <sstream>

#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RuvUruPage.h"
#include "TestDirectory.h"
#include "ui_Main.h"

namespace {
// Raw bytes of logfile.dat; the tests search it for CRLF-terminated line-change entries and
// compare their offsets to check order.
std::string logText() { return readRaw("logfile.dat"); }

// Each test starts with a window on the simulated port and its receive thread, the lines set so
// that CTS shows, and the session active.
struct MainWindowLines : PortFixture {
  PrefsGuard prefs;
  void SetUp() override {
    PortFixture::SetUp();
    // The restart these tests wait for then goes back to the manual mode's display instead of
    // scanning for a radio that is not there.
    writeRaw("init.ini", "AutoDetect=0\r\n");
    Prefs.AutoDetect = 0;
    link->setLines({true, true, false});
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(OpenWithThread(form->session().port()));
    // Waiting for CTS in the fourth status panel ensures the receive thread has reported the
    // starting lines before a test changes them.
    ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(3) == "CTS"; }));
    form->Config.SessionActive = true;
  }
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }
  bool pagesShown() const {
    return form->uiForTests()->GroupBox1->isVisible() &&
           form->uiForTests()->PageControl1->isVisible();
  }
  QString bigText() const { return form->uiForTests()->StaticText10->text(); }
  std::unique_ptr<TForm1> form;
};
}  // namespace

// Dropping CTS hides the pages with the power message, and dropping DSR too turns it into the
// cable message and empties panels 1 and 3. Raising the lines again shows the pages and starts the
// 500 ms SystemTimer. The session ends only when that timer fires, which the 1500 ms wait allows
// for, and the log must hold the three changes in that order.
TEST_F(MainWindowLines, PowerLossThenCablePullHideThePagesAndTheirReturnRestarts) {
  link->setCts(false);
  ASSERT_TRUE(WaitUntil([this] { return !pagesShown(); }));
  EXPECT_EQ(bigText(), "Loss of Power to Radio");
  link->setDsr(false);
  ASSERT_TRUE(WaitUntil([this] { return bigText() == "Cable Disconnected from Radio"; }));
  EXPECT_EQ(form->StatusBar1->panelText(1), "");
  EXPECT_EQ(form->StatusBar1->panelText(3), "");

  link->setLines({true, true, false});
  ASSERT_TRUE(WaitUntil([this] { return pagesShown(); }));
  EXPECT_EQ(bigText(), "");
  EXPECT_TRUE(form->SystemTimer->enabled());
  EXPECT_EQ(form->SystemTimer->interval(), 500);
  EXPECT_TRUE(form->Config.SessionActive) << "the restart waits for the timer";
  ASSERT_TRUE(WaitUntil([this] { return !form->Config.SessionActive; }, 1500));
  const std::string log = logText();
  const auto power = log.find("CTS De-Asserted\r\n");
  const auto cable = log.find("DSR De-Asserted\r\n");
  const auto back = log.find("CTS Asserted\r\n");
  ASSERT_NE(power, std::string::npos);
  ASSERT_NE(cable, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(power, cable);
  EXPECT_LT(cable, back);
  EXPECT_NE(log.find("Restarting...\r\n"), std::string::npos);
}

// On pages 3 and 4, losing every line only clears the indicators: the pages stay, no timer starts
// when the lines return, and nothing "De-Asserted" is logged.
TEST_F(MainWindowLines, OnTheToolPagesOnlyTheIndicatorsMove) {
  for (int page : {3, 4}) {
    form->uiForTests()->PageControl1->setCurrentIndex(page);
    link->setLines({false, false, false});
    ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(3).isEmpty(); }));
    EXPECT_TRUE(pagesShown()) << page;
    EXPECT_EQ(form->RuvUru->StatusBar2->panelText(1), "");
    link->setLines({true, true, false});
    ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(3) == "CTS"; }));
    EXPECT_FALSE(form->SystemTimer->enabled());
  }
  EXPECT_EQ(logText().find("De-Asserted"), std::string::npos);
}

// With the session inactive, two CTS drop-and-return cycles show as CTS Changes=2 and one DCD rise
// as 1; ClearCTS zeroes the CTS count and leaves the DCD count.
TEST_F(MainWindowLines, CountersCountRisesAndClearIndependently) {
  form->Config.SessionActive = false;
  for (int i = 0; i < 2; ++i) {
    link->setCts(false);
    ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(3).isEmpty(); }));
    link->setCts(true);
    ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(3) == "CTS"; }));
  }
  link->setDcd(true);
  ASSERT_TRUE(WaitUntil([this] { return form->StatusBar1->panelText(4) == "DCD"; }));
  EXPECT_EQ(form->RuvUru->StatusBar2->panelText(5), "CTS Changes=2     DCD Changes=1");
  form->RuvUru->ClearCTS();
  EXPECT_EQ(form->RuvUru->StatusBar2->panelText(5), "CTS Changes=0     DCD Changes=1");
}

TEST_F(MainWindowLines, LineErrorsShowOnlyWhenAskedFor) {
  link->raiseLineErrors(CE_FRAME);
  // Processing events for 150 ms lets the receive thread's report reach the window, so the empty
  // check that follows has a delivered report behind it.
  ProcessEventsFor(150);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  form->uiForTests()->ShowCommErrors->setChecked(true);
  // With both frame and break raised at once, the first box shows the break message; a later
  // framing error alone brings the second box.
  link->raiseLineErrors(CE_FRAME | CE_BREAK);
  ASSERT_TRUE(WaitUntil([] { return !MessageBoxScript::shown().empty(); }));
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "The hardware detected a break condition.");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Break Error");
  link->raiseLineErrors(CE_FRAME);
  ASSERT_TRUE(WaitUntil([] { return MessageBoxScript::shown().size() == 2; }));
  EXPECT_EQ(MessageBoxScript::shown()[1].text, "The hardware detected a framing error.");
}
