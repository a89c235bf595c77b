// SPDX-License-Identifier: Apache-2.0
// The main window's lifecycle: the start-up sequence with and without auto-detection, the first
// display after a read-out, the page guards and closing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "About.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RadioIdentity.h"
#include "SystemReport.h"
#include "TestDirectory.h"
#include "WholeFile.h"
#include "ui_Main.h"

namespace {
// Counts matches, overlapping ones included, because each search resumes one character after the
// previous hit; for example, "aaa" contains "aa" twice.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Startup : PortFixture {
  PrefsGuard prefs;
  void SetUp() override { PortFixture::SetUp(); }
  void TearDown() override {
    // The window is destroyed before the fixture's own teardown runs.
    form.reset();
    PortFixture::TearDown();
  }
  // init.ini with the given preferences; the start-up sequence reads it.
  void writeIni(const std::string& lines) { writeRaw("init.ini", lines); }
  // Member initialisers run when the fixture is constructed, before SetUp, so each test begins
  // with a fresh window; tests with several cases replace it on each round.
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
  // The main window's session: its port.
  CommPort& port() { return form->session().port(); }
};
}  // namespace

// With AutoDetect=0 no radio is read. Each combo box has index -1, shows the "N/A" placeholder, is
// disabled and has no confirmed value. The connect button is shown at x 10 and the apply button
// stays hidden.
TEST_F(Startup, WithoutAutoDetectEveryParameterReadsNotAvailableAndConnectIsOffered) {
  writeIni("AutoDetect=0\r\n");
  form->ShowBootup();
  auto* ui = form->uiForTests();
  EXPECT_TRUE(form->isVisible());
  for (QComboBox* box : {ui->NetworkNumberComboBox, ui->BaudrateComboBox2, ui->FrequencyComboBox,
                         ui->PowerComboBox, ui->BannerComboBox}) {
    EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    EXPECT_EQ(box->placeholderText(), "N/A");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(Confirmed(box), 0);
  }
  for (QLineEdit* edit : {ui->TransmitDelayEdit, ui->BaseSlotEdit, ui->HopDurationEdit})
    EXPECT_EQ(edit->text(), "N/A");
  EXPECT_EQ(ui->BasePanel->text(), "N/A");
  EXPECT_FALSE(ui->HopDurationTrackBar->isEnabled());
  EXPECT_FALSE(ui->RestartButton->isEnabled());
  EXPECT_FALSE(ui->StaticTextSN->isVisible());
  EXPECT_TRUE(ui->ConnectSpeedButton->isVisible());
  EXPECT_EQ(ui->ConnectSpeedButton->x(), 10);
  EXPECT_FALSE(ui->ApplySettingsButton1->isVisible());
  EXPECT_TRUE(MessageBoxScript::shown().empty()) << "no start-up window, no question";
  // Nothing was read, so the first paint does not finish a start-up.
  form->FinishBootup();
  EXPECT_FALSE(form->Config.SessionActive);
}

// COM99 is not a usable port name and the device path does not exist. Both must appear in the
// single start-up message, while the usable COM1=sim entry is left unnamed.
TEST_F(Startup, ComportsEntriesThatCannotBeHonouredAreNamedOnceAtStart) {
  writeIni("AutoDetect=0\r\n");
  useComports("COM99=sim\nCOM2=/dev/ttyQLWnothere\nCOM1=sim\n");
  form->ShowBootup();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  const QString text = MessageBoxScript::shown()[0].text;
  EXPECT_TRUE(text.contains("COM99")) << text.toStdString();
  EXPECT_TRUE(text.contains("/dev/ttyQLWnothere")) << text.toStdString();
  EXPECT_FALSE(text.contains("COM1=")) << text.toStdString();
  form->BootupShown = false;  // a restart shows the start-up again, not the message
  form->ShowBootup();
  EXPECT_EQ(MessageBoxScript::shown().size(), 1u);
}

// The log must name the product and hold at least three CRLF-ended lines. A second ShowBootup must
// leave the file exactly as it was.
TEST_F(Startup, StartLogsTheProductVersionAndSystemLinesFirst) {
  writeIni("AutoDetect=0\r\n");
  form->ShowBootup();
  const std::string log = readRaw("logfile.dat");
  EXPECT_NE(log.find("QLWizard"), std::string::npos);
  EXPECT_GE(count(log, "\r\n"), 3u);
  form->ShowBootup();  // runs once
  EXPECT_EQ(readRaw("logfile.dat"), log);
}

// The folder line must follow directly after the system line, which is the About window's report
// passed through SystemReportLogText plus CRLF. Searching backwards from the folder line must find
// that line ending exactly where the folder line starts.
TEST_F(Startup, StartLogsTheFolderInUseAfterTheSystemLine) {
  writeIni("AutoDetect=0\r\n");
  form->ShowBootup();
  const std::string log = readRaw("logfile.dat");
  const std::string folder = "Folder: " + std::filesystem::current_path().string() + "\r\n";
  const size_t at = log.find(folder);
  ASSERT_NE(at, std::string::npos) << log;
  const std::string system =
      SystemReportLogText(form->AboutForm->GetSystemReport().toStdString()) + "\r\n";
  EXPECT_EQ(log.rfind(system, at), at - system.size()) << log;
}

// With RFToolsOnly 0 the first page stays current and one "Save Data" question is asked, answered
// No. With 1, page 3 is shown and nothing is asked.
TEST_F(Startup, FinishBootupAsksToSaveUnlessOnlyTheRfToolsAreOffered) {
  struct Case {
    int rfToolsOnly;
    int page;
    size_t questions;
  };
  for (Case c : {Case{0, 0, 1}, Case{1, 3, 0}}) {
    // A new window on each round keeps the first case's session from carrying into the second.
    form = std::make_unique<TForm1>();
    MessageBoxScript::clear();
    Prefs.RFToolsOnly = c.rfToolsOnly;
    MessageBoxScript::setNextAnswer(IDNO);
    form->FinishBootup();
    EXPECT_TRUE(form->Config.SessionActive);
    EXPECT_EQ(form->uiForTests()->PageControl1->currentIndex(), c.page);
    EXPECT_EQ(MessageBoxScript::shown().size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Save Data");
    }
  }
}

// Only the first start-up in a run logs "Initial Config". The second paint does nothing. After
// SessionActive is cleared, the third call starts the session again, but without a second log
// entry; the text stays kept in InitialConfigText.
TEST_F(Startup, InitialConfigIsLoggedOncePerRun) {
  MessageBoxScript::setNextAnswer(IDNO);
  form->FinishBootup();
  form->FinishBootup();                // a later paint: nothing
  form->Config.SessionActive = false;  // a restart
  MessageBoxScript::setNextAnswer(IDNO);
  form->FinishBootup();
  EXPECT_TRUE(form->Config.SessionActive);
  EXPECT_EQ(count(readRaw("logfile.dat"), "Initial Config\r\n"), 1u);
  EXPECT_FALSE(form->InitialConfigText.empty());
}

// A base unit, with only the RF tools allowed and a CTS problem pending, gets two boxes in order:
// the remote-only refusal, then "USB Problem", whose text holds exactly two line breaks. The two
// RF tool buttons are enabled beforehand so that their disabling can be seen.
TEST_F(Startup, BaseWithOnlyRfToolsIsRefusedTheToolsAndACtsProblemIsShown) {
  Prefs.RFToolsOnly = 1;
  form->Config.unitType.take(kBase);
  form->CtsProblem = true;
  for (QRadioButton* b : {form->uiForTests()->KD1RadioButton, form->uiForTests()->RSSIRadioButton})
    b->setEnabled(true);
  form->FinishBootup();
  ASSERT_EQ(captions(), (std::vector<QString>{"Remote only tab", "USB Problem"}));
  EXPECT_EQ(MessageBoxScript::shown()[1].text.count('\n'), 2);
  EXPECT_FALSE(form->uiForTests()->KD1RadioButton->isEnabled());
  EXPECT_FALSE(form->uiForTests()->RSSIRadioButton->isEnabled());
}

// Moving to page 3 is refused for unit 1 of family 1 (Base) and for unit 2 with the repeater box
// shown (Repeater): the tabs snap back to 0 and one "Remote Only Tab" box explains why. Unit 0
// keeps page 3 and asks nothing.
TEST_F(Startup, RfToolsPageIsRefusedToBaseAndRepeaterUnits) {
  struct Case {
    int unit;
    int family;
    bool repeaterShown;
    const char* refusal;
  };
  for (Case c :
       {Case{1, 1, false, "This tab is not valid in Base mode."},
        Case{2, 2, true, "This tab is not valid in Repeater mode."}, Case{0, 1, false, nullptr}}) {
    form = std::make_unique<TForm1>();
    form->show();
    MessageBoxScript::clear();
    form->Config.RadioFamily = c.family;
    form->Config.unitType.take(c.unit);
    form->uiForTests()->RepeaterNetworkComboBox->setVisible(c.repeaterShown);
    form->uiForTests()->PageControl1->setCurrentIndex(3);  // as a click on the tab does
    if (c.refusal) {
      EXPECT_EQ(form->uiForTests()->PageControl1->currentIndex(), 0);
      ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
      EXPECT_EQ(MessageBoxScript::shown()[0].text, c.refusal);
      EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Remote Only Tab");
    } else {
      EXPECT_EQ(form->uiForTests()->PageControl1->currentIndex(), 3);
      EXPECT_TRUE(MessageBoxScript::shown().empty());
    }
  }
}

// The RuvUru tab starts hidden. F10 alone, sent to a combo box in the window, leaves it hidden;
// only Ctrl+F10 shows it.
TEST_F(Startup, CtrlF10ShowsTheTerminalPageAndF10AloneDoesNot) {
  form->show();
  QTabWidget* tabs = form->uiForTests()->PageControl1;
  const int ruvUru = tabs->indexOf(form->uiForTests()->RuvUruTab);
  EXPECT_FALSE(tabs->isTabVisible(ruvUru));
  QTest::keyClick(form->uiForTests()->NetworkNumberComboBox, Qt::Key_F10);
  EXPECT_FALSE(tabs->isTabVisible(ruvUru));
  QTest::keyClick(form->uiForTests()->NetworkNumberComboBox, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_TRUE(tabs->isTabVisible(ruvUru));
}

// Closing writes exactly the single byte 0x1B when IORadio or SEM is set, and nothing when both
// are 0.
TEST_F(Startup, ClosingSendsTheEscapeByteOnlyInTheVariants) {
  struct Case {
    int ioRadio;
    int sem;
    bool escape;
  };
  for (Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}}) {
    form = std::make_unique<TForm1>();
    Prefs.IORadio = c.ioRadio;
    Prefs.SEM = c.sem;
    ASSERT_TRUE(OpenWithThread(form->session().port()));
    // Bytes written while opening are cleared, so only what closing sends is compared.
    link->clearWritten();
    form->close();
    EXPECT_EQ(link->writtenText() == "\x1b", c.escape);
    port().close();
  }
}
