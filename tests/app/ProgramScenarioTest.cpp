// SPDX-License-Identifier: Apache-2.0
// The whole program against the simulated radio: the start-up sequence finds and reads the
// radio, Continue shows it, an edit is applied when the user closes the window. Run in its own
// event loop, with real message boxes answered by their buttons, the program ends only when the
// user closes it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AfterOnClock.h"
#include "Bootup.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RadioIdentity.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Bootup.h"
#include "ui_Main.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {
struct ProgramScenario : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  void SetUp() override {
    PortFixture::SetUp();
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio("model=1,unit=0"));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
  }
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }
  // Presses Continue on the start-up window as soon as it offers it.
  void continueWhenFinished() {
    auto* poll = new QTimer(form.get());
    QObject::connect(poll, &QTimer::timeout, form.get(), [this, poll] {
      if (form->Form2->isVisible() &&
          form->Form2->uiForTests()->CancelButton->text() == "Continue") {
        poll->stop();
        form->Form2->uiForTests()->CancelButton->click();
      }
    });
    poll->start(20);
  }
  std::string stored(const std::string& name) {
    std::string v;
    radio->withRadio([&](SimRadio& r) { v = r.value(name, true); });
    return v;
  }
  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
};

// What the user met in one run of the program.
struct UserRun {
  std::vector<QString> boxes;      // the texts of the boxes the user answered, in order
  std::vector<QString> headlines;  // the start-up window's headline when Continue was offered
  bool userEnded = false;          // the user closed the main window
  int exitCode = -1;
};

// The program in its event loop, used as a person would: every 20 ms of the clock the user
// looks at the screen and clicks what is offered. Message boxes are real windows.
struct ProgramAsUser : ProgramScenario {
  void SetUp() override {
    ProgramScenario::SetUp();
    MessageBoxScript::end();
  }
  // Runs the program until it ends; `look` sees the screen before the usual answers below.
  UserRun run(const std::function<void()>& look) {
    UserRun seen;
    const AfterOnClock user(
        20,
        [this, &look, &seen] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.boxes.push_back(box->text());
            QAbstractButton* no = box->button(QMessageBox::No);
            QTest::mouseClick(no ? no : box->button(QMessageBox::Ok), Qt::LeftButton);
            return;
          }
          look();
          QPushButton* next = bootup().CancelButton;
          if (form->Form2->isVisible() && next->text() == "Continue") {
            seen.headlines.push_back(bootup().Label1->text());
            QTest::mouseClick(next, Qt::LeftButton);
          } else if (form->isVisible() && form->Config.SessionActive && !seen.userEnded) {
            seen.userEnded = true;
            form->uiForTests()->Exit1->trigger();
          }
        },
        AfterOnClock::Repeat::Every);
    const AfterOnClock tooLong(60000, [] { QCoreApplication::exit(1); });
    seen.exitCode = RunProgram(*form);
    return seen;
  }
  Ui::TForm2& bootup() { return *form->Form2->uiForTests(); }
  QString bootupStatus() { return bootup().StatusBar1->panelText(0); }
};

// Two scans and read-outs, one of them waiting for a silent radio.
using ProgramAsUserSlow = ProgramAsUser;
}  // namespace

TEST_F(ProgramScenario, StartUpFindsAndShowsTheRadioAndClosingAppliesTheEdit) {
  continueWhenFinished();
  MessageBoxScript::setNextAnswer(IDNO);  // "Do you wish to save the configuration data?"
  form->ShowBootup();
  ASSERT_TRUE(form->isVisible());
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  auto* ui = form->uiForTests();
  EXPECT_EQ(ui->StaticTextRemote->text(), "REMOTE");
  EXPECT_EQ(ui->StaticTextCommPort->text(), "COM1 (8-N-1)");
  EXPECT_EQ(ui->StaticText8->text(), "Remote Parameters");
  EXPECT_EQ(ui->PageControl1->currentIndex(), 0);
  EXPECT_TRUE(ui->GroupBox1->isVisible());
  EXPECT_FALSE(ui->ApplySettingsButton1->isVisible()) << "nothing differs after a read-out";
  const std::string log = readRaw("logfile.dat");
  EXPECT_NE(log.find("Radio found on COM1 at 9600 with no parity and 8 data bits\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("Initial Config\r\n"), std::string::npos);

  const int hop = ui->HopDurationTrackBar->value();
  ui->HopDurationTrackBar->setValue(hop + 10);
  ASSERT_TRUE(WaitUntil([ui] { return !ui->ApplySettingsButton1->isHidden(); }));
  MessageBoxScript::clear();
  MessageBoxScript::setNextAnswer(IDYES);  // "Do you wish to apply the current configuration?"
  MessageBoxScript::setNextAnswer(IDNO);   // the save question after the apply
  form->close();
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Apply Settings");
  char expected[3];
  std::snprintf(expected, sizeof expected, "%02X", hop + 10);
  EXPECT_EQ(stored("ph"), expected);
}

TEST_F(ProgramAsUser, FirstRunWithErrorLevelGoesOnToFinishedAfterOkOnTheIniMessage) {
  writeRaw("init.ini", "ErrorLevel=11\r\n");
  const UserRun seen = run([] {});
  EXPECT_TRUE(seen.userEnded) << "the program ended before the user closed it";
  EXPECT_EQ(seen.exitCode, 0);
  EXPECT_EQ(seen.boxes, (std::vector<QString>{"Error reading ini file.  Using factory settings",
                                              "Do you wish to save the configuration data?"}));
  EXPECT_EQ(seen.headlines, std::vector<QString>{"Finished"});
}

TEST_F(ProgramAsUserSlow, ARadioLostInTheReadoutLeavesRestartOfferedAndRestartFindsItAgain) {
  bool lost = false;
  std::vector<QString> offered;  // the start-up window's status when it offered Restart
  const UserRun seen = run([&] {
    if (!form->Form2->isVisible()) return;
    if (!lost && bootupStatus() == "Radio Found.  Checking Parameters") {
      lost = true;
      link->hangUp();  // the adapter is pulled; opening the port again plugs it back in
    }
    if (bootup().CancelButton->text() == "Restart") {
      offered.push_back(bootupStatus());
      QTest::mouseClick(bootup().CancelButton, Qt::LeftButton);
    }
  });
  ASSERT_TRUE(lost);
  EXPECT_TRUE(seen.userEnded) << "the program ended before the user closed it";
  // The pull is seen by the receive thread; when the read-out was about to write its next
  // query at that moment, the failed write is reported too, after the read.
  ASSERT_GE(seen.boxes.size(), 2u);
  EXPECT_EQ(seen.boxes.front(), "Error reading comm port data.");
  for (size_t i = 1; i + 1 < seen.boxes.size(); ++i)
    EXPECT_EQ(seen.boxes[i],
              "Could not write data to comm port please check cable and radio power.");
  EXPECT_LE(seen.boxes.size(), 3u);
  EXPECT_EQ(seen.boxes.back(), "Do you wish to save the configuration data?");
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_TRUE(offered[0].startsWith("The radio stopped answering.")) << offered[0].toStdString();
  EXPECT_EQ(seen.headlines, std::vector<QString>{"Finished"}) << "found again after Restart";
}
