// SPDX-License-Identifier: Apache-2.0
// Back to a radio after start-up: the manual port dialog (a single wake-up on
// the port the user names, or the start-up scan again) and the restart when a
// pulled cable is plugged back in.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "AfterOnClock.h"
#include "Bootup.h"
#include "CommPortSet.h"
#include "CommandProtocol.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RuvUruPage.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Bootup.h"
#include "ui_CommPortSet.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
// Counts occurrences of `part` in `text`, overlapping ones included, because each search resumes
// one character after the last hit rather than after the whole match; for example, "aa" is found
// twice in "aaa".
size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Counts the message boxes shown so far whose text equals `text` exactly; each comparison adds 0
// or 1 to the total.
size_t shownCount(const QString &text) {
  size_t n = 0;
  for (const auto &m : MessageBoxScript::shown()) n += m.text == text;
  return n;
}

// A radio that answers the wake-up and then nothing more, as when its power fails.
struct SilentAfterWakeUp : SimPeer {
  // The peer that actually answers. It must be set before any bytes arrive, because receive and
  // controlLines both pass through to it without a check.
  std::shared_ptr<SimPeer> radio;
  bool escaped = false, woken = false;
  // Forwards written bytes to the real radio until the wake-up is complete, then drops every later
  // chunk, so the radio never answers the read-out that follows.
  void receive(SimLink &link, const std::string &bytes, const LineSettings &at) override {
    if (woken) return;
    radio->receive(link, bytes, at);
    // Latches true once any chunk has contained the escape text; a later chunk without it does not
    // clear the flag.
    escaped = escaped || bytes.find(kEscapeText) != std::string::npos;
    // A CR counts only in the chunk that carries the escape or in a later one; a CR sent before
    // the escape leaves `woken` false.
    woken = escaped && bytes.find('\r') != std::string::npos;  // the wake-up's closing CR
  }
  // Line changes are passed through even after the wake-up, so DTR and RTS still reach the radio
  // while its data is ignored.
  void controlLines(SimLink &link, bool dtr, bool rts) override {
    radio->controlLines(link, dtr, rts);
  }
};

struct Reconnect : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  // The main window goes first, so its session, timers and port close before the port fixture
  // tears down the simulated links they use.
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }
  // A simulated radio on `port` (COM1 stays a port without a radio otherwise).
  void radioOn(const std::string &port, const std::string &options) {
    // For any other port, the port list is replaced with COM1 and `port`, both simulated; COM1
    // keeps the fixture's own peer, which gives no radio answer.
    if (port != "COM1") useComports("COM1=sim\n" + port + "=sim\n");
    // The cast yields null if MakeSimRadio returns some other peer type, and the ASSERT then stops
    // the test before `radio` is used.
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options));
    ASSERT_TRUE(radio);
    SimLink::forPort(port)->setPeer(radio);
  }
  // The program started with the preferences in `ini`; Continue is pressed for
  // it whenever the start-up window offers it.
  void startProgram(const std::string &ini) {
    // The preferences file is written before the window exists. The poll timer needs the window as
    // its parent, so it is created after the window and before ShowBootup brings up the start-up
    // window.
    writeRaw("init.ini", ini);
    form = std::make_unique<TForm1>();
    continueWhenFinished();
    form->ShowBootup();
  }
  Ui::TCommPortSet &dialog() { return *form->CommPortSet->uiForTests(); }
  QString status() { return form->CommPortSet->StatusBar1->panelText(0); }
  std::string log() { return readRaw("logfile.dat"); }

  // Notes what the main window looked like each time the start-up window came
  // up.
  void continueWhenFinished() {
    // Parented to the main window, so the timer is deleted with it in TearDown and cannot fire on
    // a destroyed window.
    auto *poll = new QTimer(form.get());
    QObject::connect(poll, &QTimer::timeout, form.get(), [this] {
      TForm2 *bootup = form->Form2;
      // Clearing the flag while the window is hidden makes its next appearance count as a new
      // showing.
      if (!bootup->isVisible()) {
        bootupSeen = false;
        return;
      }
      // Records only on the first tick of each showing. A start-up followed by one restart
      // therefore leaves two entries in each vector, which the restart tests check.
      if (!bootupSeen) {
        bootupSeen = true;
        sessionWhileSearching.push_back(form->Config.SessionActive);
        mainShownWhileSearching.push_back(form->isVisible());
      }
      // Presses Continue on any tick where it is offered, so a start-up never waits for a user.
      if (bootup->uiForTests()->CancelButton->text() == "Continue")
        bootup->uiForTests()->CancelButton->click();
    });
    // Checks every 20 ms of the clock the fixture runs on.
    poll->start(20);
  }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
  // The main window's session: its port and line settings.
  CommPort &port() { return form->session().port(); }
  CommSettingsRecord &settings() { return form->session().CommSettings(); }
  // Edge detector for the start-up window's visibility; only the poll lambda writes it.
  bool bootupSeen = false;
  // One entry per showing of the start-up window, in order: whether a session was active, and
  // whether the main window was visible, at that moment.
  std::vector<bool> sessionWhileSearching, mainShownWhileSearching;
};

// The scan, the read-out and the restart's second scan with their fixed pauses.
using ReconnectSlow = Reconnect;
}  // namespace

// The dialog's port box takes a bare number, and "12" ends up as COM12 in the log, the status text
// and the page's port box.
TEST_F(Reconnect, PortTwelveIsCheckedReadAndBecomesTheSession) {
  radioOn("COM12", "model=1,unit=0");
  startProgram("AutoDetect=0\r\n");
  // Without a session the radio controls start out disabled; the manual check has to enable them.
  ASSERT_FALSE(form->uiForTests()->HopDurationTrackBar->isEnabled());
  dialog().CommPortComboBox->setCurrentText("12");
  dialog().OKButton->click();

  EXPECT_EQ(form->CommPortSet->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog().OKButton->isEnabled());
  EXPECT_TRUE(form->Config.SessionActive);
  EXPECT_TRUE(form->uiForTests()->HopDurationTrackBar->isEnabled());
  EXPECT_TRUE(form->uiForTests()->RestartButton->isEnabled());
  EXPECT_TRUE(form->uiForTests()->StaticTextCommPort->text().startsWith("COM12"));
  EXPECT_TRUE(form->uiForTests()->StaticTextCommPort->isVisibleTo(form.get()));
  EXPECT_EQ(form->RuvUru->uiForTests()->CommPortComboBox->currentText(), "COM12");
  EXPECT_TRUE(form->StatusBar1->panelText(5).startsWith("KRX6310"));
  // The baseline the read-out stored equals the current configuration, so nothing counts as
  // changed yet.
  EXPECT_EQ(form->InitialConfigText, form->ConfigSnapshot());
  const std::string text = log();
  EXPECT_NE(text.find("The Radio Banner is:KRX6310"), std::string::npos);
  EXPECT_NE(text.find("Radio found on COM12 at 9600 with no parity and 8 data bits\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Initial Config\r\n" + form->InitialConfigText + "\r\n"), std::string::npos);

  // A change on the connected radio is applied as after a start-up.
  form->uiForTests()->HopDurationTrackBar->setValue(100);
  EXPECT_FALSE(form->uiForTests()->ApplySettingsButton1->isHidden());
}

// Text that is not a number fails before any port is opened.
TEST_F(Reconnect, APortThatIsNoNumberFailsWithThePortError) {
  startProgram("AutoDetect=0\r\n");
  dialog().CommPortComboBox->setCurrentText("first");
  dialog().OKButton->click();
  // At least two boxes have been shown by then; only the last one is the port error checked here.
  ASSERT_GE(MessageBoxScript::shown().size(), 2u);
  const ShownMessage &last = MessageBoxScript::shown().back();
  EXPECT_EQ(last.text, "Serial Port Communication Error.  Please try a different comm port.");
  EXPECT_EQ(last.caption, "Comm Error");
  EXPECT_EQ(status(), "Please try a different Comm Port");
  EXPECT_TRUE(dialog().OKButton->isEnabled());
  EXPECT_FALSE(form->Config.SessionActive);
  EXPECT_FALSE(port().valid());
}

// COM1 holds only the fixture's peer, so the single wake-up gets no radio answer.
TEST_F(Reconnect, NoRadioLeavesTheDialogOpenAndThePortOpenWithoutItsThread) {
  startProgram("AutoDetect=0\r\n");
  dialog().OKButton->click();
  EXPECT_EQ(status(), "No Radio Found");
  EXPECT_TRUE(dialog().OKButton->isEnabled());
  EXPECT_NE(form->CommPortSet->result(), QDialog::Accepted);
  EXPECT_TRUE(port().valid());
  // The port stays open, but its receive thread is not left running.
  EXPECT_FALSE(port().threadRunning());
  EXPECT_NE(peer->got().find(":krx6310"), std::string::npos) << "one wake-up was sent";
}

// The radio answers only at 8-E-1, so finding it proves the dialog's parity choice reached the
// line.
TEST_F(Reconnect, EvenParityIsCodeTwoAndTheLogSaysEvenParity) {
  radioOn("COM1", "model=1,unit=0,format=8-E-1");
  startProgram("AutoDetect=0\r\n");
  // Index 1 shows EVEN in the box and is stored as parity code 2.
  dialog().ParityComboBox->setCurrentIndex(1);
  ASSERT_EQ(dialog().ParityComboBox->currentText(), "EVEN");
  dialog().OKButton->click();
  EXPECT_TRUE(form->Config.SessionActive);
  EXPECT_EQ(settings().Parity, 2);
  EXPECT_NE(log().find("Radio found on COM1 at 9600 with even parity and 8 data bits\r\n"),
            std::string::npos);
}

// The dialog runs modally inside Connect1Click, so the checks go into a zero-delay timer that
// fires within that modal loop; `checked` proves the lambda ran before Connect1Click returned.
TEST_F(Reconnect, AnIORadioGetsItsFixedSettingsPresetAndLocked) {
  startProgram("AutoDetect=0\r\nIORadio=1\r\n");
  ASSERT_EQ(CurrentRadioVariant(), RadioVariant::IORadio);
  bool checked = false;
  QTimer::singleShot(0, form.get(), [this, &checked] {
    Ui::TCommPortSet &d = dialog();
    EXPECT_EQ(d.BaudrateComboBox->currentText(), "38400");
    EXPECT_EQ(d.DataBitsComboBox->currentText(), "8");
    EXPECT_EQ(d.ParityComboBox->currentIndex(), 0);
    EXPECT_EQ(d.StopBitsComboBox->currentIndex(), 0);
    EXPECT_TRUE(d.CommPortComboBox->isEnabled());
    // Auto Detect TRUE locks the port too; FALSE frees only the port.
    for (int autoDetect : {1, 0}) {
      d.AutoDetectComboBox->setCurrentIndex(autoDetect);
      // setCurrentIndex does not emit activated, because Qt emits that signal only for user
      // choices, so it is emitted by hand to run the dialog's handler.
      emit d.AutoDetectComboBox->activated(autoDetect);
      EXPECT_EQ(d.CommPortComboBox->isEnabled(), autoDetect == 0);
      for (QComboBox *box :
           {d.BaudrateComboBox, d.DataBitsComboBox, d.ParityComboBox, d.StopBitsComboBox})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    checked = true;
    // Cancel closes the modal dialog, and its result is then Rejected.
    d.CancelButton->click();
  });
  form->Connect1Click();
  EXPECT_TRUE(checked);
  EXPECT_EQ(form->CommPortSet->result(), QDialog::Rejected);
}

TEST_F(Reconnect, AutoDetectTrueLocksTheBoxesAndRerunsTheScanBehindAHiddenMainWindow) {
  radioOn("COM1", "model=1,unit=0");
  startProgram("AutoDetect=0\r\n");
  ASSERT_TRUE(form->isVisible());
  dialog().AutoDetectComboBox->setCurrentIndex(1);
  // As above, activated is emitted by hand because setCurrentIndex alone does not run the handler.
  emit dialog().AutoDetectComboBox->activated(1);
  for (QComboBox *box :
       {dialog().CommPortComboBox, dialog().BaudrateComboBox, dialog().DataBitsComboBox,
        dialog().ParityComboBox, dialog().StopBitsComboBox})
    EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();

  // The rerun scan shows the save question once; IDNO answers it.
  MessageBoxScript::setNextAnswer(IDNO);  // the save question of the first display
  dialog().OKButton->click();
  // The start-up window appeared once, with the main window hidden and no session active.
  EXPECT_EQ(mainShownWhileSearching, std::vector<bool>{false});
  EXPECT_EQ(sessionWhileSearching, std::vector<bool>{false});
  EXPECT_EQ(form->CommPortSet->result(), QDialog::Accepted);
  EXPECT_EQ(Prefs.AutoDetect, 1);
  EXPECT_TRUE(form->isVisible());
  // The scan finishes after the click returns, so the test waits for the session.
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  EXPECT_TRUE(form->uiForTests()->HopDurationTrackBar->isEnabled());
  EXPECT_EQ(form->RuvUru->uiForTests()->CommPortComboBox->currentText(), "COM1");
  EXPECT_NE(log().find("Radio found on COM1"), std::string::npos);
}

TEST_F(Reconnect, ABaseWithRfToolsOnlyIsToldTwiceAndGetsEscapeTwice) {
  radioOn("COM1", "model=1,unit=1");
  startProgram("AutoDetect=0\r\nRFToolsOnly=1\r\n");
  // Clearing the record first leaves only the check's own bytes to count ESC in.
  link->clearWritten();
  dialog().OKButton->click();
  ASSERT_TRUE(form->Config.SessionActive);
  // A base unit with RFToolsOnly set is warned twice about the remote-only tab, and each warning
  // comes with its own ESC.
  EXPECT_EQ(shownCount("This tab is only valid when the unit is a remote."), 2u);
  EXPECT_EQ(count(link->writtenText(), "\x1b"), 2u);
  EXPECT_EQ(form->uiForTests()->PageControl1->currentIndex(), 3);
  EXPECT_FALSE(form->uiForTests()->KD1RadioButton->isEnabled());
  EXPECT_FALSE(form->Config.configMode);
}

// AutoDetect=1 runs the start-up scan at once. IDNO answers the save question of that first
// display.
TEST_F(ReconnectSlow, APulledCablePluggedBackRestartsAndReadsTheRadioAgain) {
  radioOn("COM1", "model=1,unit=0");
  MessageBoxScript::setNextAnswer(IDNO);
  startProgram("AutoDetect=1\r\n");
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  ASSERT_EQ(count(log(), "Radio found on COM1"), 1u);

  // Unplugging the simulated cable drops the modem lines the main window watches.
  radio->withRadio([](SimRadio &r) { r.setCable(false); });
  ASSERT_TRUE(WaitUntil([this] {
    return form->uiForTests()->StaticText10->text() == "Cable Disconnected from Radio";
  }));
  EXPECT_FALSE(form->uiForTests()->PageControl1->isVisible());

  MessageBoxScript::setNextAnswer(IDNO);
  radio->withRadio([](SimRadio &r) { r.setCable(true); });
  // The restart comes on the main window's timer, one of Qt's.
  ASSERT_TRUE(WaitUntilInRealPace([this] { return sessionWhileSearching.size() == 2; }, 3000));
  // The second scan, with its fixed pauses, gets up to 20000 ms.
  ASSERT_TRUE(WaitUntil([this] { return form->isVisible() && form->Config.SessionActive; }, 20000));
  EXPECT_FALSE(sessionWhileSearching[1]) << "the session ends before the search starts";
  EXPECT_FALSE(mainShownWhileSearching[1]);
  EXPECT_TRUE(form->uiForTests()->PageControl1->isVisible());
  EXPECT_EQ(form->uiForTests()->StaticText10->text(), "");
  const std::string text = log();
  EXPECT_EQ(count(text, "Radio found on COM1"), 2u);
  // The cable carries both lines: whichever the receive thread reports first
  // brings the restart.
  const auto pulled = text.find("DSR De-Asserted\r\n");
  // find returns npos, the largest size_t, when nothing is found, so min picks whichever line was
  // logged first. If neither was logged, the result stays npos and the ASSERT below fails.
  const auto back = std::min(text.find("\nDSR Asserted\r\n"), text.find("\nCTS Asserted\r\n"));
  const auto restart = text.find("Restarting...\r\n");
  ASSERT_NE(pulled, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  ASSERT_NE(restart, std::string::npos);
  EXPECT_LT(pulled, back);
  EXPECT_LT(back, restart);
  // The timer is off again once the restart has run, so a second restart is not pending.
  EXPECT_FALSE(form->SystemTimer->enabled()) << "the scheduled restart ran once";
}

TEST_F(Reconnect, AReadoutThatFailsLeavesTheDialogOpenAskingToTryAgain) {
  // Replaces the fixture's peer on COM1 with one that answers only the wake-up.
  auto silent = std::make_shared<SilentAfterWakeUp>();
  silent->radio = MakeSimRadio("model=1,unit=0");
  link->setPeer(silent);
  startProgram("AutoDetect=0\r\n");
  dialog().OKButton->click();
  // The wake-up got through, so the failure lies in the read-out itself.
  ASSERT_TRUE(silent->woken);
  EXPECT_EQ(status(), "Error.  Try Again.");
  EXPECT_TRUE(dialog().OKButton->isEnabled());
  EXPECT_NE(form->CommPortSet->result(), QDialog::Accepted);
  EXPECT_FALSE(port().valid()) << "the port is closed for the next try";
  EXPECT_FALSE(form->Config.SessionActive);
  EXPECT_TRUE(form->InitialConfigText.empty());
  // The failure appears only in the dialog's status bar; no message box is shown.
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  EXPECT_NE(log().find("Radio found on COM1 at 9600 with no parity and 8 data bits\r\n"),
            std::string::npos);
}

TEST_F(Reconnect, AutoDetectCancelledInTheStartupWindowBringsTheMainWindowBackWithoutARadio) {
  // Switching to Auto Detect makes OK run the full scan instead of the single wake-up.
  startProgram("AutoDetect=0\r\n");  // COM1 holds no radio: the scan goes on until cancelled
  dialog().AutoDetectComboBox->setCurrentIndex(1);
  emit dialog().AutoDetectComboBox->activated(1);
  // The user cancels the scan and closes the start-up window that then offers Restart.
  QString offered;
  {
    // The user looks every 20 ms of the clock.
    const AfterOnClock user(
        20,
        [this, &offered] {
          // Each 20 ms look does nothing while the start-up window is hidden.
          TForm2 *bootup = form->Form2;
          if (!bootup->isVisible()) return;
          QPushButton *button = bootup->uiForTests()->CancelButton;
          const QString state = bootup->uiForTests()->StatusBar1->panelText(0);
          // Cancel is pressed only once the scan has reached the baud-rate stage.
          if (button->text() == "Cancel" && state == "Checking Baud Rates") button->click();
          // After the cancel the button offers Restart. The status shown then is recorded, and the
          // window is closed instead of restarting.
          if (button->text() == "Restart") {
            offered = state;
            bootup->close();
          }
        },
        AfterOnClock::Repeat::Every);
    // The click runs inside the `user` scope, so the repeating look stays alive for the whole
    // scan; it ends when the block closes.
    dialog().OKButton->click();
  }
  EXPECT_EQ(offered, "Radio not Found.");
  EXPECT_EQ(form->CommPortSet->result(), QDialog::Rejected);
  ASSERT_TRUE(form->isVisible());
  // Lets the main window paint once before its state is read.
  ProcessEventsFor(100);  // its first paint has no read-out to finish
  EXPECT_FALSE(form->Config.SessionActive);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  EXPECT_FALSE(form->uiForTests()->HopDurationTrackBar->isEnabled());
  EXPECT_EQ(form->uiForTests()->TransmitDelayEdit->text(), "N/A");
  EXPECT_TRUE(form->uiForTests()->ConnectSpeedButton->isVisible());

  // With a radio attached the next search runs to the end and finds it.
  radioOn("COM1", "model=1,unit=0");
  // This time the scan finds the radio and displays it, which brings the save question; IDNO
  // answers it.
  MessageBoxScript::setNextAnswer(IDNO);  // the save question of the first display
  dialog().OKButton->click();
  EXPECT_EQ(form->CommPortSet->result(), QDialog::Accepted);
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  EXPECT_TRUE(form->uiForTests()->HopDurationTrackBar->isEnabled());
}

// The user's Cancel ends that search only: the dialog's next manual check writes to the radio.
TEST_F(Reconnect, AManualCheckAfterACancelledScanWakesTheRadio) {
  startProgram("AutoDetect=0\r\n");
  dialog().AutoDetectComboBox->setCurrentIndex(1);
  emit dialog().AutoDetectComboBox->activated(1);
  {
    const AfterOnClock user(
        20,
        [this] {
          TForm2 *bootup = form->Form2;
          if (!bootup->isVisible()) return;
          QPushButton *button = bootup->uiForTests()->CancelButton;
          if (button->text() == "Cancel" &&
              bootup->uiForTests()->StatusBar1->panelText(0) == "Checking Baud Rates")
            button->click();
          // Closing the window instead of pressing Restart ends this scan without another search.
          if (button->text() == "Restart") bootup->close();
        },
        AfterOnClock::Repeat::Every);
    dialog().OKButton->click();
  }
  ASSERT_EQ(form->CommPortSet->result(), QDialog::Rejected);

  radioOn("COM1", "model=1,unit=0");
  // Back to manual, so the next OK sends one wake-up on COM1 instead of scanning.
  dialog().AutoDetectComboBox->setCurrentIndex(0);
  emit dialog().AutoDetectComboBox->activated(0);
  MessageBoxScript::setNextAnswer(IDNO);  // the save question of the first display
  dialog().OKButton->click();
  EXPECT_EQ(form->CommPortSet->result(), QDialog::Accepted);
  EXPECT_TRUE(form->Config.SessionActive);
  EXPECT_NE(log().find("Radio found on COM1 at 9600"), std::string::npos);
}

TEST_F(ReconnectSlow, AfterAFailedApplyAndRestartAChangeOffersApplySettingsAgain) {
  radioOn("COM1", "model=1,unit=0");
  MessageBoxScript::setNextAnswer(IDNO);
  startProgram("AutoDetect=1\r\n");
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  auto *ui = form->uiForTests();
  // The radio now refuses the command "wn", and the apply fails with its buttons showing Retry.
  radio->withRadio([](SimRadio &r) { r.setUnsupported("wn"); });
  ui->NetworkNumberComboBox->setCurrentIndex(5);
  ui->ApplySettingsButton1->click();
  ASSERT_EQ(ui->ApplySettingsButton1->text(), "Retry");

  MessageBoxScript::setNextAnswer(IDNO);
  // The restart's scan displays the radio again, so IDNO answers that save question as well.
  ui->RestartButton->click();
  ASSERT_TRUE(WaitUntil([this] { return form->isVisible() && form->Config.SessionActive; }));
  // Two showings: the start-up one and the restart's.
  ASSERT_EQ(sessionWhileSearching.size(), 2u);
  // Any change after the restart must bring Apply back; the three buttons checked below must read
  // "Apply Settings" again, not the earlier Retry.
  ui->HopDurationTrackBar->setValue(ui->HopDurationTrackBar->value() + 10);
  EXPECT_FALSE(ui->ApplySettingsButton1->isHidden());
  for (QPushButton *b :
       {ui->ApplySettingsButton1, ui->ApplySettingsButton2, ui->ApplySettingsButton3})
    EXPECT_EQ(b->text(), "Apply Settings") << b->objectName().toStdString();
}
