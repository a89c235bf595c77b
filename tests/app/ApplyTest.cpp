// SPDX-License-Identifier: Apache-2.0
// Apply settings against the simulated radio: what goes over the wire, what the radio stores and
// which values the window then holds as confirmed.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <algorithm>
#include <functional>

#include "AfterOnClock.h"
#include "ApplyPass.h"
#include "Bootup.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "DesktopServices.h"
#include "Discovery.h"
#include "Exchange.h"
#include "HistoryStore.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RadioIdentity.h"
#include "RuvUruPage.h"
#include "SavedSetup.h"
#include "SettingsText.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
CommSettingsBytes SettingsBytes(const std::string& s) {
  CommSettingsBytes b{};
  for (std::size_t i = 0; i < b.size() && i < s.size(); ++i) b[i] = static_cast<uint8_t>(s[i]);
  return b;
}

struct Apply : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }

  // A radio as the simulator builds it (factory values, then `commands`), awake in
  // configuration mode, read by a new main window whose session is active.
  void start(const std::string& options, int rate = 9600,
             std::initializer_list<const char*> commands = {}) {
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
    wake(static_cast<uint32_t>(rate));
    for (const char* c : commands)
      ASSERT_FALSE(SendCommand(port(), c, PreferredExchange()).empty()) << c;
    form->RuvUru->uiForTests()->CommPortComboBox->setCurrentText("COM1");
    ASSERT_TRUE(form->ReadRadioParameters(ReadoutProgress{}).usable());
    form->Config.SessionActive = true;
    form->ChangeDisplay();
    link->clearWritten();
  }

  void wake(uint32_t rate) {
    port().close();
    ASSERT_TRUE(port().open("COM1"));
    DefaultCommSettings(settings());
    settings().BaudRate = rate;
    ASSERT_NE(WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos)
        << rate;
  }

  // The window's tests start without init.ini: it holds only the unit history's keys.
  static void writeIni(const std::string& lines) { writeRaw("init.ini", lines); }
  // Every run the history at `file` holds, newest first.
  static std::vector<RunRecord> runsIn(const QString& file) {
    HistoryDestination d;
    d.file = file;
    HistoryStore store(d);
    EXPECT_TRUE(store.open()) << store.lastError().toStdString();
    return store.runs({}).value_or(std::vector<RunRecord>{});
  }

  std::string stored(const std::string& name) {
    std::string v;
    radio->withRadio([&](SimRadio& r) { v = r.value(name, true); });
    return v;
  }
  bool inConfigMode() {
    bool c = false;
    radio->withRadio([&](SimRadio& r) { c = r.configMode(); });
    return c;
  }
  QString caption() const { return form->uiForTests()->ApplySettingsButton1->text(); }
  bool buttonsShown() const { return !form->uiForTests()->ApplySettingsButton1->isHidden(); }
  static bool isRedLabel(const QLabel* label) { return label->font().bold(); }
  Ui::TForm1& ui() { return *form->uiForTests(); }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
  // The main window's session: its port and line settings.
  CommPort& port() { return form->session().port(); }
  CommSettingsRecord& settings() { return form->session().CommSettings(); }
};

QJsonObject JsonObject(const QString& text) {
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Five rate changes, each with its fixed pauses and a second wake-up.
using ApplySlow = Apply;
// The pass on the session's worker beside the window's events; ThreadSanitizer runs these.
using ApplyOnWorker = Apply;

}  // namespace

TEST_F(Apply, OneChangedParameterSendsExactlyOneWriteAndTheRadioStoresIt) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton2->click();

  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_EQ(Confirmed(ui().NetworkNumberComboBox), 10);
  EXPECT_EQ(stored("wn"), "0A");
  EXPECT_FALSE(inConfigMode());
  for (QPushButton* b :
       {ui().ApplySettingsButton1, ui().ApplySettingsButton2, ui().ApplySettingsButton3}) {
    EXPECT_EQ(b->text(), "Apply Settings");
    EXPECT_TRUE(b->isHidden());
  }
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Do you wish to save the configuration data?");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Save Config Data");
  EXPECT_EQ(MessageBoxScript::shown()[0].buttons, MB_YESNO);
  EXPECT_NE(readRaw("logfile.dat").find("Saving...\r\n"), std::string::npos);
}

TEST_F(Apply, ARadioThatDoesNotWakeAgainGetsNoWriteAndTheLogSaysWhy) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton2->click();
  ASSERT_FALSE(inConfigMode());
  link->setPeer(nullptr);  // the radio is gone: the next wake-up goes unanswered
  link->clearWritten();
  ui().NetworkNumberComboBox->setCurrentIndex(11);
  ui().ApplySettingsButton2->click();

  EXPECT_EQ(link->writtenText().find("wn"), std::string::npos) << link->writtenText();
  EXPECT_EQ(caption(), "Retry");
  EXPECT_NE(readRaw("logfile.dat").find("the radio did not answer the escape text"),
            std::string::npos);
}

TEST_F(Apply, ASecondClickAndLoadDefaultAndRecoverDuringThePassAreRefused) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  // Values that Load Settings and Recover would bring: the banner turned the other way.
  RadioConfig other = form->Config;
  other.banner.take(1 - other.banner.confirmed);
  form->InitialConfigText = ConfigSnapshot(other);
  writeRaw("other.cfg", ConfigSnapshot(other));
  bool fileAsked = false;
  SetOpenFileChooser([&fileAsked] {
    fileAsked = true;
    return QString("other.cfg");
  });
  // The pass processes events while it waits for the radio's reply: a second click, a
  // restart, a timer's exchange and the buttons that load values all come while it holds the
  // line.
  const AfterOnClock during(20, [this] {
    ui().ApplySettingsButton3->click();
    ui().RestartButton->click();
    EXPECT_TRUE(SendCommand(port(), "wn?", PreferredExchange()).empty())
        << "refused: the pass holds the line";
    ui().Load1->trigger();
    ui().LoadSpeedButton->click();
    ui().DefaultButton->click();
    ui().RecoverButton->click();
  });
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_FALSE(ExchangeBusy(port()));
  EXPECT_EQ(form->Config.networkNumber.confirmed, 10);
  EXPECT_FALSE(fileAsked) << "no open dialog during the pass";
  EXPECT_FALSE(form->Config.DefaultsPending);
  for (const ShownMessage& m : MessageBoxScript::shown()) EXPECT_NE(m.caption, "Restore settings");
  EXPECT_EQ(form->Config.banner.edited, form->Config.banner.confirmed);
  EXPECT_FALSE(buttonsShown()) << "nothing left to apply";
}

// The window's waits run no exchange of their own: the pass runs on the session's worker, and a
// window handler that comes while it waits for a reply runs outside it. One that then waits
// itself, processing no events, does not hold the pass up, as a handler run inside the pass's
// wait would.
TEST_F(ApplyOnWorker, AWindowHandlerThatWaitsDuringThePassNeitherRunsInsideItNorHoldsItUp) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  bool handled = false, passEnded = false;
  const AfterOnClock during(20, [&] {
    handled = true;
    EXPECT_TRUE(SendCommand(port(), "wn?", PreferredExchange()).empty())
        << "refused: the pass holds the line";
    auto stored = [this] { return link->writtenText().find("m>") != std::string::npos; };
    QElapsedTimer clock;
    clock.start();
    while (!stored() && clock.elapsed() < 10000) QThread::msleep(5);
    passEnded = stored();
  });
  ui().ApplySettingsButton1->click();
  EXPECT_TRUE(handled);
  EXPECT_TRUE(passEnded);
  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_EQ(stored("wn"), "0A");
}

// The read-out runs on the session's worker in the same way: a window handler that comes
// meanwhile is refused the line, and the read-out goes on with its own exchanges only.
TEST_F(ApplyOnWorker, AWindowHandlerDuringTheReadOutIsRefusedTheLine) {
  start("model=1,unit=0");
  bool handled = false;
  const AfterOnClock during(20, [&] {
    handled = true;
    EXPECT_TRUE(ExchangeBusy(port()));
    EXPECT_TRUE(SendCommand(port(), "wn?", PreferredExchange()).empty())
        << "refused: the read-out holds the line";
  });
  EXPECT_TRUE(form->ReadRadioParameters(ReadoutProgress{}).usable());
  EXPECT_TRUE(handled);
  const std::string sent = link->writtenText();
  EXPECT_EQ(sent.find("wn?"), sent.rfind("wn?")) << "the read-out's own query only: " << sent;
}

// An edit made while the pass runs is neither sent by it nor lost when it ends: it stays on
// screen, marked as still to apply, beside what the pass confirmed.
TEST_F(ApplyOnWorker, AnEditMadeDuringThePassStaysOnScreenToBeAppliedNext) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  ASSERT_EQ(form->Config.roamingMode.confirmed, 0);
  const AfterOnClock during(20, [this] {
    ui().RoamingModeComboBox->setCurrentIndex(1);
    form->ChangeDisplay();  // as the user's pick does
  });
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_EQ(form->Config.networkNumber.confirmed, 10);
  EXPECT_EQ(ui().RoamingModeComboBox->currentIndex(), 1);
  EXPECT_EQ(form->Config.roamingMode.edited, 1);
  EXPECT_EQ(form->Config.roamingMode.confirmed, 0);
  EXPECT_TRUE(isRedLabel(ui().RoamingModeLabel));
  EXPECT_TRUE(buttonsShown()) << "the edit is left to apply";
}

TEST_F(Apply, RemoteToBaseSendsTheUnitTypeThenClearsRoamingAndRange) {
  start("model=1,unit=0", 9600, {"wg01", "dx32"});
  ASSERT_EQ(ui().RangeComboBox->currentIndex(), 3);
  ui().BasePanel->setFrameShadow(QFrame::Sunken);
  ui().RemotePanel->setFrameShadow(QFrame::Raised);
  ui().ApplySettingsButton1->click();

  EXPECT_EQ(link->writtenText(), "\rwb1\rwg00\rdx00\rm>\r");
  EXPECT_EQ(Confirmed(ui().BasePanel), 1);
  EXPECT_EQ(ui().StaticTextRemote->text(), "BASE");
  EXPECT_EQ(ui().RoamingModeComboBox->currentIndex(), 0);
  EXPECT_EQ(Confirmed(ui().RangeComboBox), 0);
  EXPECT_EQ(stored("wb"), "01");
  EXPECT_EQ(stored("wg"), "00");
  EXPECT_EQ(stored("dx"), "00");
}

TEST_F(Apply, Family2RepeaterModeOnTheRemotePanelMakesARepeater) {
  start("model=4,unit=0");
  ui().PMRadioButton->setChecked(true);  // Repeater Mode
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(link->writtenText(), "\rwb2\rm>\r");
  EXPECT_EQ(ui().StaticTextRemote->text(), "REPEATER");
  EXPECT_EQ(Confirmed(ui().PMRadioButton), 1);
  EXPECT_EQ(Confirmed(ui().PPRadioButton), 0);
  EXPECT_EQ(stored("wb"), "02");
}

TEST_F(Apply, PointMultiPointIsWd3fOnABaseAndWd30OnARemote) {
  for (int unit : {1, 0}) {
    SimLink::resetAll();
    link = SimLink::forPort("COM1");
    start("model=1,unit=" + std::to_string(unit), 9600, {"wd30", "wu1"});  // Point-Point
    ASSERT_TRUE(ui().PPRadioButton->isChecked());
    ui().PMRadioButton->setChecked(true);
    ui().ApplySettingsButton1->click();

    const std::string wd = unit == 1 ? "wd3f" : "wd30";
    EXPECT_EQ(link->writtenText(), "\r" + wd + "\rwu0\rpx01\rm>\r") << unit;
    EXPECT_EQ(stored("wd"), unit == 1 ? "3F" : "30");
    EXPECT_EQ(stored("wu"), "00");
    EXPECT_EQ(stored("px"), "01");
    EXPECT_EQ(Confirmed(ui().PMRadioButton), 1);
    EXPECT_EQ(Confirmed(ui().ReduntantTransmitComboBox), 1);
    form.reset();
  }
}

TEST_F(ApplySlow, RateChangeUsesTheModelsDivisorAndThePortFollows) {
  struct Row {
    const char* options;
    int code;
    const char* rate;
    const char* divisor;
  };
  const Row rows[] = {{"model=1", 1, "19200", "0B"},
                      {"model=5", 5, "19200", "11"},
                      {"model=6", 6, "19200", "17"},
                      {"model=5", 5, "1200", "FF"},
                      {"model=5,unsupported=qp", 5, "1200", "11F"}};
  for (const Row& r : rows) {
    SimLink::resetAll();
    link = SimLink::forPort("COM1");
    start(r.options);
    ui().BaudrateComboBox2->setCurrentText(r.rate);
    ui().ApplySettingsButton1->click();

    const std::string expected = std::string("\r\rsd") + r.divisor + "\r\rsd?\rm>\r";
    EXPECT_EQ(link->writtenText(), expected) << r.options << " " << r.rate;
    EXPECT_EQ(Confirmed(ui().BaudrateComboBox2), std::stoi(r.rate)) << r.options;
    EXPECT_EQ(settings().BaudRate, static_cast<uint32_t>(std::stoi(r.rate)));
    EXPECT_EQ(form->RuvUru->uiForTests()->BaudRateComboBox->currentText(), r.rate);
    EXPECT_EQ(stored("sd"), r.divisor);
    // The radio now answers at the new rate.
    wake(static_cast<uint32_t>(std::stoi(r.rate)));
    EXPECT_EQ(SendCommand(port(), "sd?", PreferredExchange()), r.divisor) << r.options;
    form.reset();
  }
}

TEST_F(Apply, AFailureHoldsBackBandRangeAndEscapeThenRetrySendsWhatIsLeft) {
  start("model=1,unit=0");
  radio->withRadio([](SimRadio& r) { r.setUnsupported("wn"); });
  ui().NetworkNumberComboBox->setCurrentIndex(5);
  ui().FrequencyComboBox->setCurrentIndex(1);
  ui().RangeComboBox->setCurrentIndex(2);
  ui().EscapeSeqComboBox->setCurrentIndex(1);
  ui().BannerComboBox->setCurrentIndex(0);
  ui().ApplySettingsButton3->click();

  EXPECT_EQ(link->writtenText(), "\rwn05\rzb00\r");
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text,
            "Some settings were not set correctly.  Please try again");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Error setting commands");
  EXPECT_EQ(caption(), "Retry");
  EXPECT_EQ(ui().ApplySettingsButton2->text(), "Retry");
  EXPECT_EQ(Confirmed(ui().BannerComboBox), 0);
  EXPECT_EQ(Confirmed(ui().NetworkNumberComboBox), 0);
  EXPECT_EQ(Confirmed(ui().FrequencyComboBox), 0);
  EXPECT_TRUE(inConfigMode());

  // The user gives the network number up and retries.
  link->clearWritten();
  ui().NetworkNumberComboBox->setCurrentIndex(0);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton3->click();
  EXPECT_EQ(link->writtenText(), "\rpe02\rdx1E\rzc02\rm>\r");
  EXPECT_EQ(caption(), "Apply Settings");
  EXPECT_EQ(stored("pe"), "02");
  EXPECT_EQ(stored("dx"), "1E");
  EXPECT_EQ(stored("zc"), "02");
  EXPECT_EQ(stored("zb"), "00");
}

TEST_F(Apply, FactoryDefaultsSendM0FirstAndTheRadioComesBackAt9600) {
  start("model=1,unit=0,rate=19200", 19200);
  form->Config.DefaultsPending = true;
  ui().BaudrateComboBox2->setCurrentText("9600");
  ui().HopDurationTrackBar->setValue(100);
  ui().ApplySettingsButton1->click();

  EXPECT_EQ(link->writtenText(), "\rm0\rph64\rm>\r");
  EXPECT_EQ(Confirmed(ui().BaudrateComboBox2), 9600);
  EXPECT_EQ(Confirmed(ui().DefaultButton), 0);
  EXPECT_EQ(settings().BaudRate, 9600u);
  EXPECT_EQ(stored("ph"), "64");
  wake(9600);
  EXPECT_EQ(SendCommand(port(), "sd?", PreferredExchange()), "17");
}

// Default, then Apply: the radio restores its factory settings first and ends up holding the
// program's factory table, at 9600 bit/s.
TEST_F(Apply, DefaultThenApplyLeavesTheRadioWithTheFactoryValuesAt9600) {
  start("model=1,unit=1,rate=19200", 19200,
        {"wn05", "wl20", "ph60", "pn04", "pw10", "pl40", "pk10", "pr02", "wp00", "zb00", "zc02"});
  ui().DefaultButton->click();
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton1->click();

  const std::string wire = link->writtenText();
  EXPECT_TRUE(wire.starts_with("\rm0\r")) << wire;
  EXPECT_EQ(wire.find("sd"), std::string::npos) << wire;
  EXPECT_EQ(Confirmed(ui().BaudrateComboBox2), 9600);
  EXPECT_FALSE(form->Config.DefaultsPending);
  EXPECT_FALSE(buttonsShown());
  EXPECT_EQ(settings().BaudRate, 9600u);
  const std::pair<const char*, const char*> factory[] = {
      {"wb", "00"}, {"wn", "00"}, {"wl", "00"}, {"wg", "00"}, {"ph", "90"}, {"pn", "3E"},
      {"pw", "08"}, {"pl", "20"}, {"pk", "01"}, {"pr", "04"}, {"pt", "00"}, {"wp", "01"},
      {"pe", "00"}, {"dx", "00"}, {"zb", "01"}, {"zc", "01"}, {"ww", "00"}, {"px", "00"},
      {"qp", "00"}, {"qs", "00"}, {"sp", "00"}, {"sd", "17"}};
  for (auto [name, value] : factory) EXPECT_EQ(stored(name), value) << name;
}

// Apply Settings and Factory Defaults each begin a run in the history init.ini names before the
// radio is written, and end it with what was asked, written and confirmed.
TEST_F(Apply, ApplyAndFactoryDefaultsEachLeaveOneFinishedRunInTheHistory) {
  struct Case {
    const char* history;
    bool defaults;
    int networkNumber;  // asked, written and then stored as "wn"
    const char* storedWn;
    const char* profile;
  } cases[] = {{"applied.sqlite", false, 10, "0A", ""},
               {"defaults.sqlite", true, 0, "00", "factory defaults"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history);
    start("model=1,unit=0,serial=0A1B2C", 9600, {"wn05"});
    writeIni(std::string("History=") + c.history + "\r\nStation=bench7\r\nOperator=Ann\r\n");
    if (c.defaults)
      ui().DefaultButton->click();
    else
      ui().NetworkNumberComboBox->setCurrentIndex(c.networkNumber);
    MessageBoxScript::setNextAnswer(IDNO);
    ui().ApplySettingsButton1->click();
    ASSERT_EQ(stored("wn"), c.storedWn);

    const std::vector<RunRecord> runs = runsIn(c.history);
    ASSERT_EQ(runs.size(), 1u);
    const RunRecord& run = runs[0];
    EXPECT_EQ(run.serialNumber, "0A1B2C");
    EXPECT_EQ(run.result, kResultPass);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.stored);
    EXPECT_TRUE(run.verified);
    EXPECT_FALSE(run.ended.isEmpty());
    EXPECT_EQ(run.station, "bench7");
    EXPECT_EQ(run.operatorName, "Ann");
    EXPECT_EQ(run.port, "COM1");
    EXPECT_EQ(run.slot, "COM1");
    EXPECT_EQ(run.profileName, c.profile);
    EXPECT_EQ(JsonObject(run.requested).value("network_number").toInt(-1), c.networkNumber);
    EXPECT_EQ(JsonObject(run.written).value("network_number").toInt(-1), c.networkNumber);
    EXPECT_EQ(JsonObject(run.readBack).value("network_number").toInt(-1), c.networkNumber);
    EXPECT_TRUE(JsonObject(run.mismatches).isEmpty()) << run.mismatches.toStdString();
    EXPECT_EQ(JsonObject(run.requested).size() > 1, c.defaults) << run.requested.toStdString();
  }
}

TEST_F(Apply, APassThatFailsIsRecordedAsFailedAndNotStored) {
  start("model=1,unit=0,serial=0A1B2C");
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton2->click();
  link->setPeer(nullptr);  // the radio is gone: the next pass fails before any write
  ui().NetworkNumberComboBox->setCurrentIndex(11);
  ui().ApplySettingsButton2->click();
  ASSERT_EQ(caption(), "Retry");

  const std::vector<RunRecord> runs = runsIn(kDefaultHistoryFile);
  ASSERT_EQ(runs.size(), 2u);
  const auto failed = std::find_if(runs.begin(), runs.end(), [](const RunRecord& r) {
    return JsonObject(r.requested).value("network_number").toInt() == 11;
  });
  ASSERT_NE(failed, runs.end());
  EXPECT_EQ(failed->result, kResultFail);
  EXPECT_NE(failed->code, 0);
  EXPECT_FALSE(failed->stored);
  EXPECT_FALSE(failed->verified);
  EXPECT_TRUE(JsonObject(failed->written).isEmpty()) << failed->written.toStdString();
  EXPECT_FALSE(failed->reason.isEmpty());
}

// A history that cannot be opened stops the pass before the radio hears anything.
TEST_F(Apply, AHistoryThatCannotBeOpenedMeansNothingIsWrittenToTheRadio) {
  const struct Case {
    const char* name;
    const char* history;
    std::function<void()> prepare;
  } cases[] = {
      {"folder that does not exist", "missing/history.sqlite", [] {}},
      {"a folder in its place", "folder.sqlite", [] { QDir().mkdir("folder.sqlite"); }},
      {"no database", "junk.sqlite", [] { writeRaw("junk.sqlite", std::string(4096, 'x')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("model=1,unit=0,serial=0A1B2C");
    c.prepare();
    writeIni(std::string("History=") + c.history + "\r\n");
    MessageBoxScript::clear();
    ui().NetworkNumberComboBox->setCurrentIndex(10);
    ui().ApplySettingsButton2->click();

    EXPECT_EQ(link->writtenText(), "");
    EXPECT_EQ(stored("wn"), "00");
    EXPECT_TRUE(inConfigMode());
    EXPECT_EQ(Confirmed(ui().NetworkNumberComboBox), 0);
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(caption(), "Apply Settings");
    ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
    EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Unit History");
    EXPECT_TRUE(MessageBoxScript::shown()[0].text.endsWith("Nothing was written to the radio."))
        << MessageBoxScript::shown()[0].text.toStdString();
  }
}

TEST_F(Apply, SnapshotHoldsTheConfirmedValues) {
  start("model=1,unit=0");
  ui().PowerComboBox->setCurrentIndex(0);  // edited only
  EXPECT_EQ(form->ConfigSnapshot(),
            "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,-1,0,32,-1,")
      << "access mode and repeater network are not asked of a family-1 radio";
}

TEST_F(Apply, ChangeApplyChangeApplyAgainEveryPassWakesTheRadioAndSucceeds) {
  start("model=1,unit=0");
  for (int hop : {100, 120, 140}) {
    SCOPED_TRACE(hop);
    ui().HopDurationTrackBar->setValue(hop);
    ASSERT_TRUE(buttonsShown());
    MessageBoxScript::setNextAnswer(IDNO);
    ui().ApplySettingsButton1->click();
    EXPECT_EQ(caption(), "Apply Settings");
    EXPECT_FALSE(buttonsShown()) << "nothing red left";
    EXPECT_EQ(stored("ph"), Hex2(hop));
    EXPECT_FALSE(inConfigMode());
    EXPECT_FALSE(form->Config.configMode);
    EXPECT_TRUE(link->writtenText().ends_with("ph" + Hex2(hop) + "\rm>\r"));
    // From the second pass on the radio is woken first.
    EXPECT_EQ(link->writtenText().find(":krx6310") != std::string::npos, hop != 100);
    link->clearWritten();
  }
}

TEST_F(Apply, AParameterReadAsErrorIsNeverWrittenNorMarked) {
  start("model=1,unit=0,unsupported=wl");
  EXPECT_EQ(ui().NetworkKeyEdit->text(), "Error Reading Value");
  ui().NetworkKeyUpDown->setValue(77);
  ui().NetworkNumberComboBox->setCurrentIndex(4);
  form->ChangeDisplay();
  EXPECT_FALSE(isRedLabel(ui().NetworkKeyLabel));
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(link->writtenText(), "\rwn04\rm>\r");
}

TEST_F(Apply, CloseDuringAPassWaitsForItAndAFailedApplyAtCloseKeepsTheWindow) {
  start("model=1,unit=0");
  ui().NetworkNumberComboBox->setCurrentIndex(6);
  form->show();
  // Closed while the pass waits for a reply: the window stays until the pass has ended.
  const AfterOnClock during(20, [this] { form->close(); });
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(stored("wn"), "06");
  EXPECT_TRUE(MessageBoxScript::shown().empty()) << "no save question on the way out";
  // The close is tried again on one of Qt's timers.
  ASSERT_TRUE(WaitUntilInRealPace([this] { return !form->isVisible(); }, 2000));

  // A failed apply asked for at close: the close is cancelled, the edit is still there.
  form->show();
  radio->withRadio([](SimRadio& r) { r.setUnsupported("wn"); });
  ui().NetworkNumberComboBox->setCurrentIndex(8);
  form->ChangeDisplay();
  MessageBoxScript::setNextAnswer(IDYES);  // apply the current configuration?
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(ui().NetworkNumberComboBox->currentIndex(), 8);
  EXPECT_EQ(caption(), "Retry");
}

TEST_F(Apply, AnOddParityFormatIsFollowedByThePortKeptInTheSetupAndFoundAgainAtTheNextStart) {
  start("model=1,unit=0");
  ui().SerialPortSettingsComboBox->setCurrentIndex(1);  // 8-O-1
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(caption(), "Apply Settings");
  EXPECT_EQ(settings().Parity, ODDPARITY) << "the PC port follows the radio";
  const DecodedSetup saved = DecodeSavedSetup(readRaw(kSetupFileName));
  ASSERT_EQ(saved.state, SetupDecode::Ok);
  EXPECT_EQ(ParseCommSettings(SettingsBytes(saved.setup.lineSettings)).Parity, ODDPARITY);

  // A second pass finds the radio at its new format.
  ui().HopDurationTrackBar->setValue(100);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(caption(), "Apply Settings");
  EXPECT_EQ(stored("ph"), "64");

  // The next start's scan tries odd parity at the saved rate and finds it.
  port().close();
  auto host = form->bootupHost();
  ASSERT_TRUE(host.loadSetup());
  EXPECT_EQ(host.savedParity(), ODDPARITY);
  DiscoveryInputs inputs;
  inputs.setupLoaded = true;
  inputs.savedRate = host.savedRate();
  inputs.savedParity = host.savedParity();
  inputs.rates = host.rateList();
  FoundRadio found;
  EXPECT_EQ(ScanBaudRates(port(), "1", 8, inputs, DiscoveryLink{}, found), ScanEnd::Found);
  EXPECT_EQ(found.parity, ODDPARITY);
  EXPECT_EQ(found.rate, 9600u);
}
