// SPDX-License-Identifier: Apache-2.0
// The start-up window with "Scan all ports at once" on, against simulated ports: the answer is
// the one the port-after-port scan gives, every other port is closed, the log tells each port's
// story in list order, and Cancel ends every port's work.
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <set>

#include "AfterOnClock.h"
#include "Bootup.h"
#include "BootupFixture.h"
#include "Main.h"
#include "MessageBox.h"
#include "NoNewThreads.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Bootup.h"

namespace {
std::string logText() { return readRaw("logfile.dat"); }

// Where each line of the log is; npos for one it does not hold.
std::size_t logAt(const std::string& line) { return logText().find(line + "\r\n"); }

// The names of the process's threads, but for Qt's pool, whose idle threads end in their own
// time.
std::multiset<std::string> threads() {
  std::multiset<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const std::string name = readRaw(task.path() / "comm");
    if (name.rfind("Thread (pooled)", 0) != 0) names.insert(name);
  }
  return names;
}

struct BootupAtOnce : BootupFixture {
  void SetUp() override {
    Prefs.ScanAllPorts = 1;
    BootupFixture::SetUp();
  }
  // The ports COM1..COMn, each "sim" (a radio) or silent (lines up, nothing answers).
  void usePorts(const std::vector<std::string>& targets) {
    std::string ini;
    for (std::size_t i = 0; i < targets.size(); ++i)
      ini += "COM" + std::to_string(i + 1) + "=" + (targets[i].empty() ? "sim" : targets[i]) + "\n";
    useComports(ini);
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (targets[i].empty()) silentPort("COM" + std::to_string(i + 1));
  }
  QString cell(int row, int column) const {
    QTableWidgetItem* item = form->uiForTests()->PortTable->item(row, column);
    return item ? item->text() : QString();
  }
  bool open(int n) const { return SimLink::forPort("COM" + std::to_string(n))->isOpen(); }
  // `act` runs on the window's thread as the rate scan starts, once the port list is settled and
  // before any port is opened for it: the scan waits for the window to read the rate list.
  void atRateScan(std::function<void()> act) {
    BootupHost host = main->bootupHost();
    host.rateList = [rates = host.rateList, act = std::move(act)] {
      act();
      return rates();
    };
    form = std::make_unique<TForm2>(host);
  }
  // The port list is settled (logged a second time, after the modem-line check): the rate scan
  // is next.
  static bool scanning() {
    const std::string list = "Current Comm Port List is ";
    const std::string log = logText();
    const std::size_t first = log.find(list);
    return first != std::string::npos && log.find(list, first + 1) != std::string::npos;
  }
};
}  // namespace

TEST_F(BootupAtOnce, CancelMidScanClosesEveryPortAndLeavesNoThread) {
  usePorts(std::vector<std::string>(9));
  const auto before = threads();
  // Clicked once every port is trying a rate.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (int row = 0; row < 9; ++row)
      if (cell(row, 3) != "trying") return;
    poll.stop();
    QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  });
  poll.start(1);
  runScan(10000);
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(form->uiForTests()->StatusBar1->panelText(0), "Radio not Found.");
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(open(n)) << n;
  EXPECT_FALSE(port().valid());
  for (int row = 0; row < 9; ++row) EXPECT_EQ(cell(row, 3), "stopped") << row;
  EXPECT_TRUE(WaitUntil([&] { return threads() == before; }))
      << testing::PrintToString(threads()) << testing::PrintToString(before);
  EXPECT_EQ(logText().find("No baudrate found"), std::string::npos);
}

TEST_F(BootupAtOnce, APortThatFailsToOpenAmongOthersIsPassedOver) {
  usePorts({"", "sim", ""});
  // COM1 opens for the port list and the modem-line check, then another program takes it.
  atRateScan([] { SimLink::forPort("COM1")->setBusy(true); });
  runScan(20000);
  EXPECT_EQ(state(), "Continue");
  EXPECT_EQ(form->uiForTests()->Label3->text(), "Radio Found on COM2");
  EXPECT_EQ(cell(0, 0), "COM1");
  EXPECT_EQ(cell(0, 3), "not opened");
  EXPECT_EQ(cell(1, 3), "radio found");
  EXPECT_EQ(cell(1, 1), "9600");
  EXPECT_EQ(cell(1, 2), "none");
  EXPECT_FALSE(open(3)) << "stopped and closed once COM2 was taken";
  EXPECT_TRUE(open(2));
  EXPECT_EQ(port().name(), "COM2");
  EXPECT_NE(logAt("Radio found on COM2 at 9600 with no parity and 8 data bits"), std::string::npos);
  EXPECT_EQ(logText().find("COM3 with"), std::string::npos) << "COM3 comes after the answer";
}

// A port without a radio costs eleven rate steps of two wake-ups per word length (about 41 s),
// the same for nine ports at once as for one.
using BootupAtOnceSlow = BootupAtOnce;

TEST_F(BootupAtOnceSlow, RadioOnTheNinthOfNinePortsAtTheLastRateStep) {
  std::vector<std::string> ports(9);
  ports[8] = "sim:rate=115200";
  usePorts(ports);
  runScan(120000);
  EXPECT_EQ(state(), "Continue");
  EXPECT_EQ(form->uiForTests()->Label3->text(), "Radio Found on COM9");
  EXPECT_EQ(form->uiForTests()->Label2->text(), "Radio Baudrate: 115200");
  EXPECT_EQ(port().name(), "COM9");
  EXPECT_EQ(settings().BaudRate, 115200u);
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(open(n)) << n;
  EXPECT_EQ(cell(8, 3), "radio found");
  EXPECT_EQ(cell(8, 1), "115200");
  EXPECT_EQ(cell(0, 3), "no radio");
  std::size_t at = 0;
  for (int n = 1; n <= 8; ++n) {
    const std::size_t line =
        logAt("No baudrate found for COM" + std::to_string(n) + " with 8 data bits.");
    ASSERT_NE(line, std::string::npos) << n;
    EXPECT_GT(line, at) << "in list order";
    at = line;
  }
  EXPECT_GT(logAt("Radio found on COM9 at 115200 with no parity and 8 data bits"), at);
}

TEST_F(BootupAtOnceSlow, TwoRadiosTheEarlierPortWinsThoughTheLaterAnswersFirst) {
  usePorts({"sim:rate=115200", "sim"});
  runScan(120000);
  EXPECT_EQ(state(), "Continue");
  EXPECT_EQ(form->uiForTests()->Label3->text(), "Radio Found on COM1");
  EXPECT_EQ(form->uiForTests()->Label2->text(), "Radio Baudrate: 115200");
  EXPECT_FALSE(open(2));
  EXPECT_EQ(cell(1, 3), "radio found") << "COM2's radio answered at the first step";
  EXPECT_NE(logAt("Radio found on COM1 at 115200 with no parity and 8 data bits"),
            std::string::npos);
  EXPECT_EQ(logText().find("Radio found on COM2"), std::string::npos);
}

TEST_F(BootupAtOnceSlow, NoRadioLogsEveryPortsLinesGroupedInListOrder) {
  usePorts({"", "", ""});
  runScan(200000);
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(form->uiForTests()->StatusBar1->panelText(0), "Radio not Found.");
  std::size_t at = 0;
  for (int bits : {8, 7})
    for (int n = 1; n <= 3; ++n) {
      const std::size_t line = logAt("No baudrate found for COM" + std::to_string(n) + " with " +
                                     std::to_string(bits) + " data bits.");
      ASSERT_NE(line, std::string::npos) << n << " " << bits;
      EXPECT_GT(line, at) << n << " " << bits;
      at = line;
    }
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(open(n)) << n;
}

// The line panels show the found port's lines once the main window is shown, whichever scan
// found the radio: the transmit test and RSSI look at DCD there.
class BootupLinePanels : public BootupAtOnce, public testing::WithParamInterface<int> {};

TEST_P(BootupLinePanels, ShowTheFoundPortsLinesAfterContinue) {
  Prefs.ScanAllPorts = GetParam();
  usePorts({"sim"});
  runScan(30000);
  ASSERT_EQ(state(), "Continue");
  QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([this] { return main->StatusBar1->panelText(4) == "DCD"; }, 2000))
      << "DCD panel: \"" << main->StatusBar1->panelText(4).toStdString() << "\"";
  EXPECT_EQ(main->StatusBar1->panelText(3), "CTS");
  EXPECT_EQ(main->StatusBar1->panelText(1), "DSR");
}

INSTANTIATE_TEST_SUITE_P(ScanModes, BootupLinePanels, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& mode) {
                           return std::string(mode.param ? "EveryPortAtOnce" : "PortAfterPort");
                         });

// The system runs out of threads once the rate scan starts: the scan ends with "Thread Creation
// Failed" and the program ends, in either scan mode, every port closed.
class BootupWithoutThreads : public BootupAtOnce, public testing::WithParamInterface<int> {};

TEST_P(BootupWithoutThreads, SaySoAndEndTheProgram) {
  Prefs.ScanAllPorts = GetParam();
  usePorts({"", "sim"});
  std::optional<NoNewThreads> noThreads;
  atRateScan([&] { noThreads.emplace(); });
  runScan(20000);
  noThreads.reset();
  EXPECT_TRUE(form->isHidden());
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown().back().text, "Thread Creation Failed");
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "Thread Error");
  EXPECT_TRUE(form->CancelRequested);
  EXPECT_FALSE(port().valid());
  EXPECT_FALSE(open(1));
  EXPECT_FALSE(open(2));
}

// A port whose line watcher cannot be started (a real adapter's, on a system out of threads)
// ends the scan the same way.
TEST_P(BootupWithoutThreads, SaySoWhenAPortsLineWatcherCannotStart) {
  Prefs.ScanAllPorts = GetParam();
  usePorts({"", "sim"});
  SimLink::forPort("COM2")->failLineWatcher(true);
  runScan(20000);
  SimLink::forPort("COM2")->failLineWatcher(false);
  EXPECT_TRUE(form->isHidden());
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown().back().text, "Thread Creation Failed");
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "Thread Error");
  EXPECT_FALSE(port().valid());
  EXPECT_FALSE(open(1));
  EXPECT_FALSE(open(2));
}

INSTANTIATE_TEST_SUITE_P(ScanModes, BootupWithoutThreads, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& mode) {
                           return std::string(mode.param ? "EveryPortAtOnce" : "PortAfterPort");
                         });

// An adapter pulled during the scan: its port's scan ends at once, named in the log, instead
// of trying every rate on a device that is gone.
class BootupPortGone : public BootupAtOnce, public testing::WithParamInterface<int> {};

TEST_P(BootupPortGone, EndsThatPortsScanAtOnce) {
  Prefs.ScanAllPorts = GetParam();
  usePorts({""});
  const std::shared_ptr<SimLink> link1 = SimLink::forPort("COM1");
  QTimer poll;
  std::optional<AfterOnClock> pull;
  // Pulled while the rate scan tries it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!scanning()) return;
    poll.stop();
    pull.emplace(600, [&] {
      link1->setBusy(true);  // it cannot be opened again either
      link1->hangUp();
    });
  });
  poll.start(1);
  const auto start = WaitClock::now();
  runScan(30000);
  ASSERT_TRUE(pull && pull->ran());
  EXPECT_LT(MillisecondsSince(start), 10000) << "eleven rate steps take about 40 s";
  EXPECT_EQ(state(), "Restart");
  EXPECT_NE(logAt("COM1: the device is gone; its scan ends here."), std::string::npos) << logText();
  EXPECT_FALSE(open(1));
}

INSTANTIATE_TEST_SUITE_P(ScanModes, BootupPortGone, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& mode) {
                           return std::string(mode.param ? "EveryPortAtOnce" : "PortAfterPort");
                         });
