// Apply settings against the simulated radio: what goes over the wire, what the radio stores and
// which values the window then holds as confirmed.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "RuvUruPage.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {

void Show(QComboBox* c, int item) {
  c->setCurrentIndex(item);
  SetConfirmed(c, item);
}
template <typename Control>
void ShowPosition(Control* c, int position) {
  c->setValue(position);
  SetConfirmed(c, position);
}

struct Apply : PortFixture {
  void TearDown() override {
    form.reset();
    RadioModel = 6310;
    RadioFamily = 1;
    Prefs = Preferences{};
    PortFixture::TearDown();
  }

  // A radio as the simulator builds it (factory values), awake in configuration mode, and the
  // window showing what a read-out of it would show.
  void start(const std::string& options, int modelCode, int unit, int rate = 9600) {
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio(options));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    Prefs = Preferences{};
    wake(rate);
    form = std::make_unique<TForm1>();  // a new main window starts as a 6310
    const RadioIdentity id = IdentityFromModelCode(modelCode);
    RadioModel = id.model;
    RadioFamily = id.family;
    showReadout(unit, rate);
    form->SessionActive = true;
  }

  void wake(uint32_t rate) {
    CloseCommPort();
    ASSERT_TRUE(OpenCommPort("COM1"));
    DefaultCommSettings(CommSettings);
    CommSettings.BaudRate = rate;
    ASSERT_NE(WakeRadio(WakeProfile::Dialog).find("Error"), std::string::npos) << rate;
  }

  void fill(QComboBox* c, const std::vector<std::string>& items) {
    c->clear();
    for (const auto& i : items) c->addItem(QString::fromStdString(i));
  }
  std::vector<std::string> numbers(int count) {
    std::vector<std::string> n;
    for (int i = 0; i < count; ++i) n.push_back(std::to_string(i));
    return n;
  }

  void showReadout(int unit, int rate) {
    Ui::TForm1& ui = *form->ui;
    const bool f2 = RadioFamily == 2;
    fill(ui.NetworkNumberComboBox, numbers(NetworkNumberCount(RadioModel)));
    fill(ui.RepeaterNetworkComboBox, numbers(NetworkNumberCount(RadioModel)));
    fill(ui.SerialPortSettingsComboBox, numbers(9));
    fill(ui.FrequencyComboBox, FrequencyItems(RadioModel));
    fill(ui.PowerComboBox, PowerItems(RadioModel));
    const bool base = unit == 1 || unit == 3;
    ui.BasePanel->setFrameShadow(base ? QFrame::Sunken : QFrame::Raised);
    ui.RemotePanel->setFrameShadow(base ? QFrame::Raised : QFrame::Sunken);
    SetConfirmed(ui.BasePanel, unit);
    // The simulator's factory routing "wd30"/"wu0" reads as Point-MultiPoint; family 2 shows
    // Standard Mode for BASE and REMOTE.
    const bool pm = !f2 || unit >= 2;
    ui.PMRadioButton->setChecked(pm);
    ui.PPRadioButton->setChecked(!pm);
    SetConfirmed(ui.PMRadioButton, pm);
    SetConfirmed(ui.PPRadioButton, !pm);
    ui.TransparentRadioButton->setChecked(true);
    SetConfirmed(ui.TransparentRadioButton, 1);
    SetConfirmed(ui.ModbusRadioButton, 0);
    SetConfirmed(ui.DNP3RadioButton, 0);
    ui.BaudrateComboBox2->setCurrentText(QString::number(rate));
    SetConfirmed(ui.BaudrateComboBox2, rate);
    form->RuvUru->ui->BaudRateComboBox->setCurrentText(QString::number(rate));
    for (QComboBox* c : {ui.NetworkNumberComboBox, ui.RepeaterNetworkComboBox,
                         ui.RoamingModeComboBox, ui.SerialPortSettingsComboBox,
                         ui.ProtocolModeComboBox, ui.AccessModeComboBox, ui.FrequencyComboBox,
                         ui.RangeComboBox, ui.ReduntantTransmitComboBox, ui.EscapeSeqComboBox,
                         ui.BaseDCDComboBox})
      Show(c, 0);
    Show(ui.PowerComboBox, 1);
    Show(ui.BannerComboBox, 1);
    Show(ui.NumberofRemotesComboBox, f2 ? 8 : 62);
    ShowPosition(ui.NetworkKeyUpDown, 0);
    ShowPosition(ui.TransmitDelayTrackBar, 0);
    ShowPosition(ui.MaximumPacketUpDown, 32);
    ShowPosition(ui.MinimumPacketUpDown, 1);
    ShowPosition(ui.BaseSlotTrackBar, 8);
    ShowPosition(ui.PacketRetryUpDown, 4);
    ShowPosition(ui.HopDurationTrackBar, RadioModel == 6310 || RadioModel == 6350 ? 144 : 135);
    SetConfirmed(ui.DefaultButton, 0);
  }

  // Commands sent to the radio before the window takes over (to give it other values).
  void prepare(std::initializer_list<const char*> commands) {
    for (const char* c : commands) ASSERT_FALSE(SendCommand(c).empty()) << c;
    link->clearWritten();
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
  QString caption() const { return form->ui->ApplySettingsButton1->text(); }
  Ui::TForm1& ui() { return *form->ui; }

  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
};

// Five rate changes, each with its fixed pauses and a second wake-up.
using ApplySlow = Apply;

}  // namespace

TEST_F(Apply, OneChangedParameterSendsExactlyOneWriteAndTheRadioStoresIt) {
  start("model=1,unit=0", 1, 0);
  link->clearWritten();
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  MessageBoxScript::setNextAnswer(IDNO);
  ui().ApplySettingsButton2->click();

  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_EQ(Confirmed(ui().NetworkNumberComboBox), 10);
  EXPECT_EQ(stored("wn"), "0A");
  EXPECT_FALSE(inConfigMode());
  for (QPushButton* b : {ui().ApplySettingsButton1, ui().ApplySettingsButton2,
                         ui().ApplySettingsButton3}) {
    EXPECT_EQ(b->text(), "Apply Settings");
    EXPECT_TRUE(b->isHidden());
  }
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Do you wish to save the configuration data?");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Save Config Data");
  EXPECT_EQ(MessageBoxScript::shown()[0].buttons, MB_YESNO);
  EXPECT_NE(readRaw("logfile.dat").find("Saving...\r\n"), std::string::npos);
}

TEST_F(Apply, ASecondClickDuringThePassIsRefused) {
  start("model=1,unit=0", 1, 0);
  link->clearWritten();
  ui().NetworkNumberComboBox->setCurrentIndex(10);
  // The pass processes events while it waits for the radio's reply.
  QTimer::singleShot(20, form.get(), [this] { ui().ApplySettingsButton3->click(); });
  ui().ApplySettingsButton1->click();
  EXPECT_EQ(link->writtenText(), "\rwn0A\rm>\r");
  EXPECT_FALSE(form->ApplyRunning);
}

TEST_F(Apply, RemoteToBaseSendsTheUnitTypeThenClearsRoamingAndRange) {
  start("model=1,unit=0", 1, 0);
  prepare({"wg01", "dx32"});
  Show(ui().RoamingModeComboBox, 1);
  Show(ui().RangeComboBox, 3);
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
  start("model=4,unit=0", 4, 0);
  link->clearWritten();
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
    start("model=1,unit=" + std::to_string(unit), 1, unit);
    prepare({"wd30", "wu1"});  // Point-Point
    SetConfirmed(ui().PPRadioButton, 1);
    SetConfirmed(ui().PMRadioButton, 0);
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
    start(r.options, r.code, 0);
    if (std::string(r.options).find("qp") != std::string::npos) {
      for (QRadioButton* b : {ui().TransparentRadioButton, ui().ModbusRadioButton,
                              ui().DNP3RadioButton})
        SetConfirmed(b, -1);
    }
    link->clearWritten();
    ui().BaudrateComboBox2->setCurrentText(r.rate);
    ui().ApplySettingsButton1->click();

    const std::string expected = std::string("\r\rsd") + r.divisor + "\r\rsd?\rm>\r";
    EXPECT_EQ(link->writtenText(), expected) << r.options << " " << r.rate;
    EXPECT_EQ(Confirmed(ui().BaudrateComboBox2), std::stoi(r.rate)) << r.options;
    EXPECT_EQ(CommSettings.BaudRate, static_cast<uint32_t>(std::stoi(r.rate)));
    EXPECT_EQ(form->RuvUru->ui->BaudRateComboBox->currentText(), r.rate);
    EXPECT_EQ(stored("sd"), r.divisor);
    // The radio now answers at the new rate.
    wake(static_cast<uint32_t>(std::stoi(r.rate)));
    EXPECT_EQ(SendCommand("sd?"), r.divisor) << r.options;
    form.reset();
  }
}

TEST_F(Apply, AFailureHoldsBackBandRangeAndEscapeThenRetrySendsWhatIsLeft) {
  start("model=1,unit=0,unsupported=wn", 1, 0);
  link->clearWritten();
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
  start("model=1,unit=0,rate=19200", 1, 0, 19200);
  link->clearWritten();
  SetConfirmed(ui().DefaultButton, 1);
  ui().BaudrateComboBox2->setCurrentText("9600");
  ui().HopDurationTrackBar->setValue(100);
  ui().ApplySettingsButton1->click();

  EXPECT_EQ(link->writtenText(), "\rm0\rph64\rm>\r");
  EXPECT_EQ(Confirmed(ui().BaudrateComboBox2), 9600);
  EXPECT_EQ(Confirmed(ui().DefaultButton), 0);
  EXPECT_EQ(CommSettings.BaudRate, 9600u);
  EXPECT_EQ(stored("ph"), "64");
  wake(9600);
  EXPECT_EQ(SendCommand("sd?"), "17");
}

TEST_F(Apply, SnapshotHoldsTheConfirmedValues) {
  start("model=1,unit=0", 1, 0);
  ui().PowerComboBox->setCurrentIndex(0);  // edited only
  EXPECT_EQ(form->ConfigSnapshot(),
            "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,0,0,32,0,");
}
