// SPDX-License-Identifier: Apache-2.0
// The start-up window against simulated radios: which ports are tried in which order, at which
// settings the radio is found, what the window and the log show, and the Cancel, Restart and
// Continue results.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <set>

#include "AfterOnClock.h"
#include "Bootup.h"
#include "BootupFixture.h"
#include "CommandProtocol.h"
#include "EscapeText.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RuvUruPage.h"
#include "SavedSetup.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Bootup.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
std::string logText() { return readRaw("logfile.dat"); }

bool logHas(const std::string& line) { return logText().find(line + "\r\n") != std::string::npos; }

// A qlwizard.dat as the program writes it, for a port index and rate.
void writeSetup(int portIndex, uint32_t rate, uint8_t dataBits = 8) {
  CommSettingsRecord dcb;
  DefaultCommSettings(dcb);
  dcb.BaudRate = rate;
  dcb.ByteSize = dataBits;
  const CommSettingsBytes b = SerialiseCommSettings(dcb);
  SavedSetup s;
  s.lineSettings.assign(b.begin(), b.end());
  s.flags = {0x02, 0x01, 0x03, 0x00};
  s.transmitText = "Marvolin";
  s.port = static_cast<char>('0' + portIndex);
  writeRaw(kSetupFileName, EncodeSavedSetup(s));
}

struct Bootup : BootupFixture {
  // Clicks CancelButton once the clock has gone ms on, from inside the scan's own event
  // processing.
  std::unique_ptr<AfterOnClock> clickLater(int ms) {
    return std::make_unique<AfterOnClock>(
        ms, [this] { QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton); });
  }
  QComboBox* ports() const { return main->RuvUru->uiForTests()->CommPortComboBox; }
};
}  // namespace

TEST_F(Bootup, SavedPortAndRateAreTriedFirstAndFoundInTheFirstRateStep) {
  useComports("COM1=sim\nCOM3=sim:rate=19200\n");
  silentPort("COM1");
  writeSetup(2, 19200);
  runScan();

  EXPECT_EQ(state(), "Continue");
  EXPECT_EQ(form->uiForTests()->Label1->text(), "Finished");
  EXPECT_TRUE(form->uiForTests()->Label1->font().bold());
  EXPECT_EQ(form->uiForTests()->ProgressBar1->value(), 100);
  EXPECT_TRUE(form->uiForTests()->Label3->isVisible());
  EXPECT_EQ(form->uiForTests()->Label3->text(), "Radio Found on COM3");
  EXPECT_EQ(form->uiForTests()->Label2->text(), "Radio Baudrate: 19200");
  EXPECT_TRUE(status().startsWith("Radio Found. ")) << status().toStdString();
  EXPECT_EQ(ports()->currentText(), "COM3");
  EXPECT_FALSE(main->StatusBar1->panelText(5).isEmpty()) << "the banner";
  EXPECT_TRUE(port().valid()) << "the port stays open for the read-out";
  EXPECT_EQ(settings().BaudRate, 19200u);

  EXPECT_TRUE(logHas("COM1-OK"));
  EXPECT_TRUE(logHas("COM2-N/A"));
  EXPECT_TRUE(logHas("COM3-OK"));
  EXPECT_TRUE(logHas("Current Comm Port List is 3, 1."));
  EXPECT_TRUE(logHas("Checking for DSR and CTS"));
  EXPECT_TRUE(logHas("DSR on Comm Port COM3 is asserted."));
  EXPECT_TRUE(logHas("CTS on Comm Port COM3 is asserted."));
  EXPECT_TRUE(logHas("Radio found on COM3 at 19200 with no parity and 8 data bits"));
  EXPECT_NE(logText().find("The Radio Banner is :"), std::string::npos);
  EXPECT_EQ(logText().find("No baudrate found"), std::string::npos);
  EXPECT_EQ(ports()->itemText(1), "COM2-N/A");
  EXPECT_EQ(ports()->itemText(2), "COM3-OK");
  EXPECT_EQ(SimLink::forPort("COM1")->writtenText(), "") << "COM1 was never scanned";
  const auto w = SimLink::forPort("COM3")->written();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.front().settings.baudRate, 19200u);

  // Continue shows the main window's pages and ends the window with result 1.
  main->uiForTests()->GroupBox1->hide();
  main->uiForTests()->StaticText10->setText("Cable Disconnected from Radio");
  QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), kBootupContinue);
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(main->uiForTests()->GroupBox1->isHidden());
  EXPECT_EQ(main->uiForTests()->StaticText10->text(), "");
  EXPECT_EQ(form->uiForTests()->Label1->font().pointSize(), 18);
  EXPECT_FALSE(form->uiForTests()->Label1->font().bold());
}

TEST_F(Bootup, NoSavedSetupSavesTheFirstPortsFactorySettingsAndStartsAtEightBits) {
  Prefs.ErrorLevel = 1;
  useComports("COM2=sim\n");
  runScan();
  EXPECT_EQ(state(), "Continue");
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Error reading ini file.  Using factory settings");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "INI error");

  const DecodedSetup saved = DecodeSavedSetup(readRaw(kSetupFileName));
  ASSERT_EQ(saved.state, SetupDecode::Ok);
  ASSERT_EQ(saved.setup.lineSettings.size(), kCommSettingsSize);
  CommSettingsBytes b{};
  std::copy(saved.setup.lineSettings.begin(), saved.setup.lineSettings.end(), b.begin());
  EXPECT_EQ(ParseCommSettings(b).BaudRate, 9600u);
  EXPECT_EQ(ParseCommSettings(b).ByteSize, 8);
  EXPECT_EQ(saved.setup.port, '0');
  EXPECT_EQ(main->RuvUru->uiForTests()->DataBitComboBox->property("tag").toInt(), 8);
  EXPECT_TRUE(logHas("Current Comm Port List is 2."));
  EXPECT_TRUE(logHas("Radio found on COM2 at 9600 with no parity and 8 data bits"));
}

TEST_F(Bootup, MissingPortsAreMarkedAndTheSavedPortKeepsItsPlace) {
  struct Case {
    const char* what;
    const char* comports;
    int savedIndex;
    const char* list;
    const char* found;
  } cases[] = {
      {"the saved port is gone", "COM2=sim\n", 3, "Current Comm Port List is 2.", "COM2"},
      {"COM1 is gone, the saved COM4 stays first", "COM2=sim\nCOM4=sim\n", 3,
       "Current Comm Port List is 4, 2.", "COM4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::remove("logfile.dat");
    std::remove(kSetupFileName);
    useComports(c.comports);
    if (std::string(c.found) == "COM4") silentPort("COM2");
    writeSetup(c.savedIndex, 9600);
    runScan();
    EXPECT_EQ(state(), "Continue");
    EXPECT_TRUE(logHas("COM1-N/A"));
    EXPECT_EQ(ports()->itemText(0), "COM1-N/A");
    EXPECT_TRUE(logHas(c.list));
    EXPECT_EQ(ports()->currentText(), c.found);
  }
}

TEST_F(Bootup, ModemLineCheckDropsPortsOnlyWhenAskedAndNotForVariantRadios) {
  // One port holds the radio, the other is silent and shows the lines of the case. A kept
  // silent port is listed after the radio's, so the scan never has to go through it.
  struct Case {
    const char* what;
    const char* radio;   // comports.ini line of the radio
    const char* silent;  // the silent port
    ModemLines lines;    // {cts, dsr, dcd} of the silent port
    bool commBootup;
    RadioVariant variant;
    const char* list;
    const char* lineLog;
  } cases[] = {
      {"no DSR: dropped",
       "COM2=sim\n",
       "COM1",
       {true, false, false},
       true,
       RadioVariant::Standard,
       "Current Comm Port List is 2.",
       "DSR on Comm Port COM1 is not asserted."},
      {"no CTS: dropped",
       "COM2=sim\n",
       "COM1",
       {false, true, false},
       true,
       RadioVariant::Standard,
       "Current Comm Port List is 2.",
       "CTS on Comm Port COM1 is not asserted."},
      {"check mark off: kept",
       "COM1=sim\n",
       "COM2",
       {false, false, false},
       false,
       RadioVariant::Standard,
       "Current Comm Port List is 1, 2.",
       "DSR on Comm Port COM2 is not asserted."},
      {"IORadio needs no DSR",
       "COM1=sim:variant=ioradio\n",
       "COM2",
       {true, false, false},
       true,
       RadioVariant::IORadio,
       "Current Comm Port List is 1, 2.",
       "DSR on Comm Port COM2 is asserted."},
      {"SEM needs no CTS",
       "COM1=sim:variant=sem\n",
       "COM2",
       {false, true, false},
       true,
       RadioVariant::SEM,
       "Current Comm Port List is 1, 2.",
       "CTS on Comm Port COM2 is asserted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::remove("logfile.dat");
    std::remove(kSetupFileName);  // no saved setup: the check mark stays as set here
    Prefs.IORadio = c.variant == RadioVariant::IORadio;
    Prefs.SEM = c.variant == RadioVariant::SEM;
    useComports(std::string(c.radio) + c.silent + "=sim\n");
    silentPort(c.silent);
    SimLink::forPort(c.silent)->setLines(c.lines);
    main->uiForTests()->CommBootup->setChecked(c.commBootup);
    runScan();
    EXPECT_TRUE(logHas(c.lineLog)) << logText();
    EXPECT_TRUE(logHas(c.list));
    EXPECT_EQ(state(), "Continue");
    EXPECT_EQ(ports()->currentText(), std::string(c.radio).substr(0, 4).c_str());
  }
}

TEST_F(Bootup, VariantRadioIsScannedAt38400EightNoneOneWhateverTheStepNames) {
  Prefs.IORadio = 1;
  useComports("COM1=sim:variant=ioradio\n");
  writeSetup(0, 19200, 7);
  runScan();
  EXPECT_EQ(state(), "Continue");
  EXPECT_EQ(form->uiForTests()->Label2->text(), "Radio Baudrate: 38400");
  EXPECT_TRUE(logHas("Radio found on COM1 at 38400 with no parity and 8 data bits"));
  for (const auto& w : SimLink::forPort("COM1")->written()) {
    EXPECT_EQ(w.settings.baudRate, 38400u);
    EXPECT_EQ(w.settings.dataBits, 8);
  }
}

TEST_F(Bootup, NoPortsOffersRestartWhichEndsWithResultThreeAndRunsAgainWhenShown) {
  useComports("");
  runScan();
  EXPECT_EQ(state(), "Restart");
  EXPECT_TRUE(form->uiForTests()->LogFileButton->isVisible());
  EXPECT_TRUE(logHas("COM9-N/A"));
  EXPECT_TRUE(logHas("Current Comm Port List is "));
  EXPECT_FALSE(QFile::exists(kSetupFileName)) << "no port: nothing to save";

  // Activation without a new showing does not start the sequence again.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(form.get(), &activate);
  ProcessEventsFor(100);
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(logText(), "COM1-N/A"), 1u);

  form->CancelRequested = true;
  QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  EXPECT_EQ(form->result(), kBootupRestart);
  EXPECT_TRUE(form->isHidden());
  EXPECT_FALSE(form->CancelRequested);
  EXPECT_EQ(state(), "Cancel");
  EXPECT_EQ(form->uiForTests()->Label1->text(), "Please wait");
  EXPECT_EQ(form->uiForTests()->ProgressBar1->value(), 0);
  EXPECT_FALSE(form->uiForTests()->LogFileButton->isVisibleTo(form.get()));
  EXPECT_TRUE(logHas("Restarting"));

  runScan();
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(count(logText(), "COM1-N/A"), 2u);
}

TEST_F(Bootup, PortsThatExistButWillNotOpenAreNamedWithTheReason) {
  useComports("COM1=/dev/null\nCOM2=/dev/ttyQLWnothere\n");
  runScan();
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(status(), "No Comm Port could be opened.");
  const QString shown = form->uiForTests()->PortProblems->text();
  EXPECT_TRUE(form->uiForTests()->PortProblems->isVisible());
  EXPECT_TRUE(shown.contains("COM1: /dev/null is not a serial device.")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("COM2: The system cannot find the file specified."))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains("COM3")) << "a port that does not exist is not a problem";
  EXPECT_TRUE(logHas("COM1-N/A"));
  EXPECT_NE(logText().find("COM1: /dev/null is not a serial device."), std::string::npos);
}

TEST_F(Bootup, CancelDuringAWakeUpStopsTheScanAtOnce) {
  useComports("COM1=sim\n");
  silentPort("COM1");
  // The click lands inside a wake-up's pauses; the window keeps answering and ends the scan
  // there, not at the end of the attempt (which lasts 1.6 s).
  WaitClock::time_point clicked;
  const AfterOnClock click(1000, [&] {
    clicked = WaitClock::now();
    QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  });
  runScan(6000);
  ASSERT_TRUE(click.ran());
  EXPECT_LT(MillisecondsSince(clicked), 400) << "the scan went on after the click";
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(status(), "Radio not Found.");
  EXPECT_TRUE(form->uiForTests()->LogFileButton->isVisible());
  EXPECT_FALSE(port().valid());
  EXPECT_EQ(logText().find("No baudrate found"), std::string::npos);
}

// The scan runs beside the window, not inside its events: a handler that comes during a
// wake-up is refused the port and, while it takes its time, the wake-up goes on; its Cancel
// stops the scan at the scan's next step, without the window waiting for it.
TEST_F(Bootup, AHandlerDuringTheScanRunsBesideItAndItsCancelStopsTheScanAtTheNextStep) {
  useComports("COM1=sim\n");
  silentPort("COM1");
  const auto escapes = [] {
    const std::string sent = SimLink::forPort("COM1")->writtenText();
    std::size_t n = 0;
    for (auto at = sent.find(kEscapeText); at != std::string::npos;
         at = sent.find(kEscapeText, at + 1))
      ++n;
    return n;
  };
  bool handled = false;
  std::size_t escapesAtClick = 0;
  WaitClock::time_point clicked;
  // At 1 s the first wake-up is between its line reset and its escape texts.
  const AfterOnClock handler(1000, [&] {
    handled = true;
    EXPECT_TRUE(ExchangeBusy(port()));
    EXPECT_TRUE(SendCommand(port(), "wn?", PreferredExchange()).empty()) << "the scan holds it";
    const std::size_t before = escapes();
    WaitClock::sleepFor(std::chrono::milliseconds(800));
    EXPECT_GT(escapes(), before) << "the wake-up waited for the handler";
    escapesAtClick = escapes();
    clicked = WaitClock::now();
    QTest::mouseClick(form->uiForTests()->CancelButton, Qt::LeftButton);
  });
  runScan(8000);
  ASSERT_TRUE(handled);
  EXPECT_LT(MillisecondsSince(clicked), 400) << "the scan went on after the click";
  EXPECT_LE(escapes(), escapesAtClick + 1) << "at most the write under way when it came";
  EXPECT_EQ(SimLink::forPort("COM1")->writtenText().find("wn?"), std::string::npos);
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(status(), "Radio not Found.");
  EXPECT_FALSE(port().valid());
  EXPECT_FALSE(ExchangeBusy(port()));
}

TEST_F(Bootup, CancelWhileTheRadioIsAnsweringStopsTheReadout) {
  useComports("COM1=sim\n");
  const auto click = clickLater(2500);  // the first wake-up has found the radio by then
  runScan(8000);
  EXPECT_EQ(state(), "Restart");
  EXPECT_EQ(status(), "Process Canceled.");
  EXPECT_TRUE(form->uiForTests()->Label3->isHidden());
  EXPECT_TRUE(form->uiForTests()->Label2->isHidden());
  EXPECT_FALSE(port().valid());
  EXPECT_TRUE(logHas("Radio found on COM1 at 9600 with no parity and 8 data bits"));
}

TEST_F(Bootup, CancelBeforeTheScanClosesTheWindowWithTheCancelResult) {
  useComports("COM1=sim\n");
  form->CancelRequested = true;
  runScan();
  EXPECT_TRUE(form->isHidden());
  EXPECT_EQ(form->result(), kBootupCancel);
  EXPECT_FALSE(port().valid());
}

// A port without a radio costs eleven rate steps of two wake-ups per word length (about 41 s).
using BootupSlow = Bootup;

TEST_F(BootupSlow, RadioAtSevenDataBitsIsFoundOnlyInTheSecondPass) {
  useComports("COM1=sim:format=7N1\n");
  runScan(120000);
  EXPECT_EQ(state(), "Continue");
  EXPECT_TRUE(logHas("No baudrate found for COM1 with 8 data bits."));
  EXPECT_TRUE(logHas("Radio found on COM1 at 9600 with no parity and 7 data bits"));
  EXPECT_EQ(form->uiForTests()->Label2->text(), "Radio Baudrate: 9600");
  // Eleven rate steps of two wake-ups (two escape texts each), parity none then even, and
  // every rate of the list, before the second pass.
  int escapes = 0;
  std::set<uint32_t> rates;
  std::set<uint8_t> parities;
  for (const auto& w : SimLink::forPort("COM1")->written()) {
    if (w.bytes != ":krx6310" || w.settings.dataBits != 8) continue;
    ++escapes;
    rates.insert(w.settings.baudRate);
    parities.insert(w.settings.parity);
  }
  EXPECT_EQ(escapes, 11 * 2 * 2);
  EXPECT_EQ(rates, (std::set<uint32_t>{1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600,
                                       115200}));
  EXPECT_EQ(parities, (std::set<uint8_t>{NOPARITY, EVENPARITY}));
}
