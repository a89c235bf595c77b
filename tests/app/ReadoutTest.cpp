// The parameter read-out against the simulated radio: which queries go out, what the controls
// show and which of them are offered, the CTS check and the completion.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <set>

#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "RadiosimProcess.h"
#include "RuvUruPage.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
bool Shown(const QWidget* w) { return !w->isHidden(); }
bool Checked(const QRadioButton* b) { return b->isChecked(); }

// A radio that never answers some queries: the query and its CR do not reach it.
struct MutingPeer : SimPeer {
  std::shared_ptr<SimPeer> radio;
  std::set<std::string> muted;
  bool dropCr = false;
  void receive(SimLink& link, const std::string& bytes, const LineSettings& at) override {
    if (muted.contains(bytes)) {
      dropCr = true;
      return;
    }
    const bool skip = dropCr && bytes == "\r";
    dropCr = false;
    if (!skip) radio->receive(link, bytes, at);
  }
  void controlLines(SimLink& link, bool dtr, bool rts) override {
    radio->controlLines(link, dtr, rts);
  }
};

struct Wake {
  uint32_t rate = 9600;
  uint8_t dataBits = 8;
  uint8_t parity = NOPARITY;
};

struct Readout : PortFixture {
  void SetUp() override {
    PortFixture::SetUp();
    SimLink::setPeerFactory(MakeSimRadio);
    Prefs = Preferences{};
    form = std::make_unique<TForm1>();
    ui = form->uiForTests();
  }
  void TearDown() override {
    form.reset();
    Prefs = Preferences{};
    PortFixture::TearDown();
  }

  // COM1 leads to the simulated radio of `options`; `muted` queries never reach it.
  void attachRadio(const std::string& options, std::set<std::string> muted = {}) {
    SimLink::resetAll();
    useComports("COM1=sim:" + options + "\n");
    link = SimLink::forPort("COM1");
    if (!muted.empty()) {
      auto peer = std::make_shared<MutingPeer>();
      peer->radio = MakeSimRadio(options);
      peer->muted = std::move(muted);
      link->setPeer(peer);
    }
  }
  // Opens the port and wakes the radio as the manual port dialog does.
  void wake(const Wake& at = {}) {
    ASSERT_TRUE(OpenCommPort("COM1"));
    DefaultCommSettings(CommSettings);
    CommSettings.BaudRate = at.rate;
    CommSettings.ByteSize = at.dataBits;
    CommSettings.Parity = at.parity;
    ASSERT_NE(WakeRadio(WakeProfile::Dialog).find("Error"), std::string::npos);
  }
  // Verified writes that give the radio values other than its factory ones.
  void setRadio(std::initializer_list<const char*> commands) {
    for (const char* c : commands) {
      const std::string v = SendCommand(c);
      ASSERT_FALSE(v.empty() || v == "Error") << c << " answered \"" << v << "\"";
    }
  }
  bool readOut() {
    link->clearWritten();
    ReadoutProgress progress;
    progress.step = [this] { ++steps; };
    progress.cancelled = [this] { return cancelAfter >= 0 && steps > cancelAfter; };
    result = form->ReadRadioParameters(progress);
    return result.outcome != ReadoutResult::Outcome::Cancelled;
  }
  std::string sim(const std::string& name) {
    std::string v;
    std::dynamic_pointer_cast<SimRadioPeer>(link->peer())->withRadio([&](SimRadio& r) {
      v = r.value(name);
    });
    return v;
  }
  bool sent(const std::string& command) const {
    return link->writtenText().find(command + "\r") != std::string::npos;
  }
  // The queries that split on family and model.
  void expectQueriesOf(int family, bool range) const {
    for (const char* q : {"sp?", "wd?", "wu?", "px?"}) EXPECT_EQ(sent(q), family == 1) << q;
    for (const char* q : {"wa?", "wo?"}) EXPECT_EQ(sent(q), family == 2) << q;
    EXPECT_EQ(sent("dx?"), range);
    for (const char* q :
         {"zn?", "zi?", "wb?", "ww?", "wl?", "wn?", "wp?", "wg?", "pe?", "ph?", "pn?", "pl?",
          "pk?", "pr?", "pt?", "pw?", "zb?", "zc?", "zh?", "zm?", "zl?", "qp?", "qs?"})
      EXPECT_TRUE(sent(q)) << q;
  }
  // Which optional controls are offered.
  struct Offered {
    bool key, roaming, range, remotes, arq, banner, escape, dcd, protocolMode;
  };
  void expectOffered(const Offered& o) const {
    EXPECT_EQ(Shown(ui->NetworkKeyEdit), o.key);
    EXPECT_EQ(Shown(ui->NetworkKeyUpDown), o.key);
    EXPECT_EQ(Shown(ui->NetworkKeyLabel), o.key);
    EXPECT_EQ(Shown(ui->RoamingModeComboBox), o.roaming);
    EXPECT_EQ(Shown(ui->RoamingModeLabel), o.roaming);
    EXPECT_EQ(Shown(ui->RangeComboBox), o.range);
    EXPECT_EQ(Shown(ui->RangeLabel), o.range);
    EXPECT_EQ(Shown(ui->NumberofRemotesComboBox), o.remotes);
    EXPECT_EQ(Shown(ui->NumberofRemotesLabel), o.remotes);
    EXPECT_EQ(Shown(ui->ReduntantTransmitComboBox), o.arq);
    EXPECT_EQ(Shown(ui->ReduntantTransmitLabel), o.arq);
    EXPECT_EQ(Shown(ui->BannerComboBox), o.banner);
    EXPECT_EQ(Shown(ui->BannerLabel), o.banner);
    EXPECT_EQ(Shown(ui->EscapeSeqComboBox), o.escape);
    EXPECT_EQ(Shown(ui->EscapeSeqLabel), o.escape);
    EXPECT_EQ(Shown(ui->BaseDCDComboBox), o.dcd);
    EXPECT_EQ(Shown(ui->BaseDCDLabel), o.dcd);
    EXPECT_EQ(Shown(ui->ProtocolModeComboBox), o.protocolMode);
    EXPECT_EQ(Shown(ui->ProtocolModeLabel), o.protocolMode);
  }
  void expectItem(QComboBox* box, int item, const QString& text = {}) const {
    EXPECT_EQ(Confirmed(box), item) << box->objectName().toStdString();
    EXPECT_EQ(box->currentIndex(), item) << box->objectName().toStdString();
    if (!text.isEmpty()) {
      EXPECT_EQ(box->currentText(), text) << box->objectName().toStdString();
    }
  }
  void expectNumber(QSpinBox* upDown, QLineEdit* edit, int value) const {
    EXPECT_EQ(Confirmed(upDown), value) << upDown->objectName().toStdString();
    EXPECT_EQ(upDown->value(), value) << upDown->objectName().toStdString();
    EXPECT_EQ(edit->text(), QString::number(value)) << edit->objectName().toStdString();
  }
  void expectUnit(int unit, const char* name, const char* title, bool baseLowered) const {
    EXPECT_EQ(Confirmed(ui->BasePanel), unit);
    EXPECT_EQ(ui->StaticTextRemote->text(), name);
    EXPECT_EQ(ui->StaticText8->text(), title);
    EXPECT_EQ(ui->BasePanel->frameShadow(), baseLowered ? QFrame::Sunken : QFrame::Raised);
    EXPECT_EQ(ui->RemotePanel->frameShadow(), baseLowered ? QFrame::Raised : QFrame::Sunken);
    const bool repeaterMode = unit >= 2;
    EXPECT_EQ(ui->BasePanel->text(), repeaterMode ? "ROOT" : "BASE");
    EXPECT_EQ(ui->RemotePanel->text(), repeaterMode ? "REPEATER" : "REMOTE");
    EXPECT_EQ(ui->RepeaterNetworkComboBox->isHidden(), !repeaterMode);
    EXPECT_EQ(ui->RepeaterNetworkLabel->isHidden(), !repeaterMode);
    if (repeaterMode) {
      EXPECT_TRUE(ui->ModbusRadioButton->isHidden());
      EXPECT_TRUE(ui->DNP3RadioButton->isHidden());
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->BaseSlotTrackBar),
                       static_cast<QWidget*>(ui->NumberofRemotesComboBox)})
      EXPECT_EQ(w->isEnabled(), baseLowered) << w->objectName().toStdString();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->RoamingModeComboBox),
          static_cast<QWidget*>(ui->TransmitDelayTrackBar),
          static_cast<QWidget*>(ui->MinimumPacketUpDown),
          static_cast<QWidget*>(ui->MinimumPacketEdit), static_cast<QWidget*>(ui->RangeComboBox)})
      EXPECT_EQ(w->isEnabled(), !baseLowered) << w->objectName().toStdString();
  }
  void expectRouter(int pp, int pm) const {
    EXPECT_EQ(Checked(ui->PPRadioButton), pp == 1);
    EXPECT_EQ(Checked(ui->PMRadioButton), pm == 1);
    EXPECT_EQ(Confirmed(ui->PPRadioButton), pp);
    EXPECT_EQ(Confirmed(ui->PMRadioButton), pm);
  }
  void expectProtocol(int transparent, int modbus, int dnp3) const {
    EXPECT_EQ(Confirmed(ui->TransparentRadioButton), transparent);
    EXPECT_EQ(Confirmed(ui->ModbusRadioButton), modbus);
    EXPECT_EQ(Confirmed(ui->DNP3RadioButton), dnp3);
    EXPECT_EQ(Checked(ui->TransparentRadioButton), transparent == 1);
    EXPECT_EQ(Checked(ui->ModbusRadioButton), modbus == 1);
    EXPECT_EQ(Checked(ui->DNP3RadioButton), dnp3 == 1);
    EXPECT_EQ(ui->SendDataButton->isEnabled(), modbus != 1);
  }
  // Read whole, with the RF tools offered.
  void expectCompleted(const QString& port) const {
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(ui->StaticTextCommPort->text(), port);
    EXPECT_TRUE(result.usable());
    EXPECT_EQ(result.unread, 0);
    EXPECT_TRUE(ui->DoneRadioButton->isChecked());
  }
  std::string log() const { return readRaw("logfile.dat"); }
  bool logged(const std::string& line) const {
    return log().find(line + "\r\n") != std::string::npos;
  }

  std::unique_ptr<TForm1> form;
  Ui::TForm1* ui = nullptr;
  int steps = 0;
  int cancelAfter = -1;
  ReadoutResult result;
};
}  // namespace

TEST_F(Readout, Model6310RemoteShowsEveryValueAndOffersTheBasicControlsAtFullShow0) {
  attachRadio("model=1,unit=0,serial=001234");
  wake();
  setRadio({"sp0A", "dx1E", "pe05", "ph5A", "wl2A", "wn05", "wg01", "pn03", "pl40", "pk10", "pr07",
            "pt02", "pw0C", "px01", "zb00", "zc02", "qp01", "wd3f", "wu0"});
  form->StatusBar1->setPanelText(5, "an old banner");
  ASSERT_TRUE(readOut());

  expectQueriesOf(1, true);
  EXPECT_EQ(form->Config.RadioModel, 6310);
  EXPECT_EQ(form->Config.RadioFamily, 1);
  EXPECT_EQ(form->StatusBar1->panelText(5), "");
  EXPECT_TRUE(logged("Radio Type is:6310"));
  EXPECT_TRUE(logged("The scaler is:5.5"));

  expectUnit(0, "REMOTE", "Remote Parameters", false);
  EXPECT_EQ(ui->PPRadioButton->text(), "Point-Point");
  EXPECT_EQ(ui->PMRadioButton->text(), "Point-MultiPoint");
  expectRouter(0, 1);
  expectItem(ui->ProtocolModeComboBox, 5, "Mode 0A");
  expectItem(ui->RangeComboBox, 2, "2 to 4 Miles");
  expectItem(ui->FrequencyComboBox, 2, "Operate Radio in 802.11b Channel 6 band");
  EXPECT_EQ(ui->FrequencyComboBox->count(), 5);
  EXPECT_EQ(ui->HopDurationTrackBar->value(), 90);
  EXPECT_EQ(Confirmed(ui->HopDurationTrackBar), 90);
  EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 30);
  EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
  expectNumber(ui->NetworkKeyUpDown, ui->NetworkKeyEdit, 42);
  EXPECT_EQ(ui->NetworkNumberComboBox->count(), 63);
  EXPECT_EQ(ui->RepeaterNetworkComboBox->count(), 63);
  expectItem(ui->NetworkNumberComboBox, 5, "5");
  expectItem(ui->RoamingModeComboBox, 1, "Roaming");
  expectItem(ui->NumberofRemotesComboBox, 3);
  expectItem(ui->PowerComboBox, 1, "100mW");
  EXPECT_EQ(ui->PowerComboBox->count(), 2);
  expectNumber(ui->MaximumPacketUpDown, ui->MaximumPacketEdit, 64);
  expectNumber(ui->MinimumPacketUpDown, ui->MinimumPacketEdit, 16);
  expectNumber(ui->PacketRetryUpDown, ui->PacketRetryEdit, 7);
  EXPECT_EQ(ui->TransmitDelayTrackBar->value(), 2);
  EXPECT_EQ(ui->TransmitDelayEdit->text(), "12.50");
  EXPECT_EQ(ui->BaseSlotTrackBar->value(), 12);
  EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 52);
  EXPECT_EQ(ui->BaseSlotEdit->text(), "48");
  expectItem(ui->ReduntantTransmitComboBox, 1, "ARQ disabled");
  expectItem(ui->BannerComboBox, 0, "Banner disabled");
  expectItem(ui->EscapeSeqComboBox, 1, "Unlimited times");
  expectProtocol(0, 1, 0);
  EXPECT_EQ(ui->SerialPortSettingsComboBox->count(), 9);
  expectItem(ui->SerialPortSettingsComboBox, 0, "8-N-1");
  EXPECT_TRUE(ui->SerialPortSettingsComboBox->isEnabled());
  EXPECT_EQ(ui->StaticTextSN->text(), "00 12 34");
  EXPECT_EQ(Confirmed(ui->StaticTextSN), 1234);
  EXPECT_EQ(form->SaveFileName, "ql_001234");
  EXPECT_EQ(ui->BaudrateComboBox2->currentText(), "9600");
  EXPECT_EQ(Confirmed(ui->BaudrateComboBox2), 9600);
  EXPECT_EQ(form->RuvUru->uiForTests()->BaudRateComboBox->currentText(), "9600");

  expectOffered({.key = false,
                 .roaming = false,
                 .range = false,
                 .remotes = false,
                 .arq = false,
                 .banner = false,
                 .escape = false,
                 .dcd = false,
                 .protocolMode = false});

  // The REMOTE is a BASE for the CTS check only, and its CTS follows RTS.
  const std::string w = link->writtenText();
  const auto wb1 = w.find("wb1\r"), kb1 = w.find("kb1\r"), wb0 = w.find("wb0\r");
  ASSERT_NE(wb1, std::string::npos);
  ASSERT_NE(kb1, std::string::npos);
  ASSERT_NE(wb0, std::string::npos);
  EXPECT_LT(w.find("qs?\r"), wb1);
  EXPECT_LT(wb1, kb1);
  EXPECT_LT(kb1, wb0);
  EXPECT_EQ(sim("wb"), "00");
  EXPECT_TRUE(logged("Checking for toggle of CTS\r\nNo CTS Problem"));
  EXPECT_FALSE(form->CtsProblem);

  expectCompleted("COM1 (8-N-1)");
  for (QRadioButton* b : {ui->DoneRadioButton, ui->KD1RadioButton, ui->KD6RadioButton,
                          ui->RSSIRadioButton, ui->RangeRadioButton})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(Readout, Model6310BaseAtFullShow3In7E2WithRfToolsOnly) {
  attachRadio("model=0,unit=1,format=7E2,rate=19200");
  wake({19200, 7, EVENPARITY});
  setRadio({"ww01", "wd3f", "wu1"});
  Prefs.FullShow = 3;
  Prefs.RFToolsOnly = 1;
  form->StatusBar1->setPanelText(5, "KRX6310 banner");
  ASSERT_TRUE(readOut());

  expectQueriesOf(1, true);
  EXPECT_EQ(form->StatusBar1->panelText(5), "KRX6310 banner");
  expectUnit(1, "BASE", "Base Parameters", true);
  expectRouter(0, 0);  // router value 3F without the Point-MultiPoint flag: neither
  expectItem(ui->ProtocolModeComboBox, 0, "Mode 00");
  expectItem(ui->BaseDCDComboBox, 1);
  EXPECT_FALSE(Shown(ui->MaximumPacketEdit));
  EXPECT_FALSE(Shown(ui->MaximumPacketUpDown));
  EXPECT_FALSE(Shown(ui->MaximumPacketLabel));
  expectOffered({.key = true,
                 .roaming = true,
                 .range = true,
                 .remotes = true,
                 .arq = true,
                 .banner = true,
                 .escape = true,
                 .dcd = true,
                 .protocolMode = true});
  expectProtocol(1, 0, 0);

  // The radio's character format, on the radio's controls, the terminal's and the port.
  expectItem(ui->SerialPortSettingsComboBox, 4, "7-E-2");
  EXPECT_TRUE(Shown(ui->SerialPortSettingsComboBox));
  EXPECT_EQ(ui->BaudrateComboBox2->currentText(), "19200");
  const auto& t = *form->RuvUru->uiForTests();
  EXPECT_EQ(t.DataBitComboBox->currentText(), "7");
  EXPECT_EQ(t.StopBitComboBox->currentText(), "2");
  EXPECT_EQ(t.ParityComboBox->currentText(), "EVEN PARITY");
  EXPECT_EQ(t.ParityComboBox->currentIndex(), t.ParityComboBox->findText("EVENPARITY"));
  EXPECT_EQ(t.StopBitComboBox->currentIndex(), t.StopBitComboBox->findText("2.0"));
  EXPECT_EQ(CommSettings.ByteSize, 7);
  EXPECT_EQ(CommSettings.Parity, EVENPARITY);
  EXPECT_EQ(CommSettings.StopBits, TWOSTOPBITS);
  EXPECT_EQ(link->settings().dataBits, 7);
  EXPECT_EQ(link->settings().parity, EVENPARITY);
  EXPECT_EQ(link->settings().stopBits, TWOSTOPBITS);

  // A BASE is not switched for the CTS check; the radio heard "kb1" at its own format.
  EXPECT_FALSE(sent("wb1"));
  EXPECT_FALSE(sent("wb0"));
  EXPECT_TRUE(logged("No CTS Problem"));

  // BASE with RF tools only: the tools are refused and the radio leaves configuration mode.
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "This tab is only valid when the unit is a remote.");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Remote only tab");
  for (QRadioButton* b :
       {ui->RangeRadioButton, ui->KD1RadioButton, ui->KD6RadioButton, ui->RSSIRadioButton})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(link->writtenText().back(), '\x1b');
  EXPECT_FALSE(form->Config.configMode) << "the record knows the radio left";
  EXPECT_TRUE(WaitUntil([this] {
    bool config = true;
    std::dynamic_pointer_cast<SimRadioPeer>(link->peer())->withRadio([&](SimRadio& r) {
      config = r.configMode();
    });
    return !config;
  }));
  expectCompleted("COM1 (7-E-2)");
}

TEST_F(Readout, Model420RootOfFamily2AtFullShow2) {
  attachRadio("model=3,unit=3");
  wake();
  setRadio({"wa02", "wo07", "wn1F", "wp02", "pe01", "ph5A", "ww01", "qp02"});
  Prefs.FullShow = 2;
  ASSERT_TRUE(readOut());

  expectQueriesOf(2, false);
  EXPECT_EQ(form->Config.RadioModel, 420);
  EXPECT_EQ(form->Config.RadioFamily, 2);
  EXPECT_EQ(form->StatusBar1->panelText(5), "KRX420 900MHz FHSS Radio Modem  V2.14");
  EXPECT_TRUE(logged("Radio Type is:420"));
  EXPECT_TRUE(logged("The scaler is:7"));

  expectUnit(3, "ROOT", "Root Parameters", true);
  EXPECT_EQ(ui->PPRadioButton->text(), "Standard Mode");
  EXPECT_EQ(ui->PMRadioButton->text(), "Repeater Mode");
  expectRouter(0, 1);
  EXPECT_TRUE(Shown(ui->AccessModeComboBox));
  EXPECT_TRUE(Shown(ui->AccessModeLabel));
  expectItem(ui->AccessModeComboBox, 2, "TDMA Auto Slots");
  EXPECT_EQ(ui->NetworkNumberComboBox->count(), 32);
  expectItem(ui->NetworkNumberComboBox, 31, "31");
  expectItem(ui->RepeaterNetworkComboBox, 7, "7");
  expectItem(ui->PowerComboBox, 2, "500mW");
  expectItem(ui->FrequencyComboBox, 1, "Operate Radio in Sub-band (902-924MHz)");
  EXPECT_EQ(ui->HopDurationEdit->text(), "16.67");
  EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 54);
  EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 47);
  EXPECT_EQ(Confirmed(ui->BaseDCDComboBox), 1);
  EXPECT_FALSE(Shown(ui->RangeRadioButton));
  EXPECT_FALSE(Shown(ui->MaximumPacketEdit)) << "a ROOT is on the base side";
  expectOffered({.key = true,
                 .roaming = true,
                 .range = false,
                 .remotes = true,
                 .arq = false,
                 .banner = true,
                 .escape = true,
                 .dcd = false,
                 .protocolMode = false});
  expectProtocol(0, 0, 1);
  EXPECT_EQ(ui->SerialPortSettingsComboBox->count(), 9);

  EXPECT_FALSE(sent("wb1"));
  EXPECT_TRUE(logged("No CTS Problem"));
  expectCompleted("COM1 (8-N-1)");
}

TEST_F(Readout, Model420RepeaterOfFamily2AtFullShow3) {
  attachRadio("model=3,unit=2");
  wake();
  setRadio({"wa01"});
  Prefs.FullShow = 3;
  ASSERT_TRUE(readOut());

  expectQueriesOf(2, false);
  expectUnit(2, "REPEATER", "Repeater Parameters", false);
  expectRouter(0, 1);
  expectItem(ui->AccessModeComboBox, 1, "CSMA Contention");
  EXPECT_TRUE(Shown(ui->MaximumPacketEdit));
  EXPECT_TRUE(Shown(ui->MaximumPacketUpDown));
  EXPECT_TRUE(Shown(ui->MaximumPacketLabel));
  expectOffered({.key = true,
                 .roaming = true,
                 .range = false,
                 .remotes = true,
                 .arq = false,
                 .banner = true,
                 .escape = true,
                 .dcd = false,
                 .protocolMode = false});
  // Only a REMOTE is switched to BASE for the CTS check.
  EXPECT_TRUE(sent("kb1"));
  EXPECT_FALSE(sent("wb1"));
  EXPECT_FALSE(sent("wb0"));
  expectCompleted("COM1 (8-N-1)");
}

TEST_F(Readout, Model6350OfFamily1OnTheSemVariantSkipsTheCtsCheck) {
  attachRadio("model=6,unit=0,variant=sem");
  Prefs.SEM = 1;
  wake({38400});
  setRadio({"pe05", "ph5A", "wp02"});
  Prefs.FullShow = 2;
  ASSERT_TRUE(readOut());

  expectQueriesOf(1, false);
  EXPECT_EQ(form->Config.RadioModel, 6350);
  EXPECT_EQ(form->Config.RadioFamily, 1);
  EXPECT_TRUE(logged("The scaler is:8.19148936170213"));
  expectUnit(0, "REMOTE", "Remote Parameters", false);
  expectItem(ui->FrequencyComboBox, 5, "Avoids bands 9 & 10 for 802.11b");
  EXPECT_EQ(ui->FrequencyComboBox->count(), 8);
  EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
  expectItem(ui->PowerComboBox, 2, "250mW");
  EXPECT_EQ(ui->NetworkNumberComboBox->count(), 32);
  expectOffered({.key = true,
                 .roaming = true,
                 .range = false,
                 .remotes = true,
                 .arq = true,
                 .banner = true,
                 .escape = true,
                 .dcd = false,
                 .protocolMode = true});
  EXPECT_FALSE(Shown(ui->RangeRadioButton));
  EXPECT_FALSE(Shown(ui->RSSIRadioButton));
  EXPECT_TRUE(Shown(ui->Label1));

  EXPECT_FALSE(sent("kb1"));
  EXPECT_FALSE(sent("wb1"));
  EXPECT_FALSE(logged("Checking for toggle of CTS"));
  expectCompleted("COM1 (8-N-1)");
}

TEST_F(Readout, Model6311TakesThe6310ListsAndTheIoRadioVariantHidesItsTools) {
  attachRadio("model=2,unit=0,variant=ioradio");
  Prefs.IORadio = 1;
  wake({38400});
  setRadio({"ph5A"});
  ASSERT_TRUE(readOut());

  expectQueriesOf(1, false);
  EXPECT_EQ(form->Config.RadioModel, 6311);
  EXPECT_EQ(form->StatusBar1->panelText(5), "KRX6311 2.4GHz FHSS Radio Modem  V2.14");
  EXPECT_TRUE(logged("The scaler is:5.5"));
  EXPECT_EQ(ui->NetworkNumberComboBox->count(), 63);
  EXPECT_EQ(ui->PowerComboBox->count(), 2);
  EXPECT_EQ(ui->FrequencyComboBox->count(), 5);
  EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 52);
  EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 30);
  EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
  expectOffered({.key = false,
                 .roaming = false,
                 .range = false,
                 .remotes = false,
                 .arq = false,
                 .banner = false,
                 .escape = false,
                 .dcd = false,
                 .protocolMode = false});
  EXPECT_FALSE(Shown(ui->RangeRadioButton));
  EXPECT_FALSE(Shown(ui->Label1));
  EXPECT_FALSE(ui->ShowBiDirectionalBar1->isVisible());
  EXPECT_TRUE(Shown(ui->RSSIRadioButton));
  EXPECT_FALSE(sent("kb1"));
  EXPECT_FALSE(sent("wb1"));
  expectCompleted("COM1 (8-N-1)");
}

TEST_F(Readout, StuckCtsIsReported) {
  attachRadio("model=1,unit=1,ctsstuck=1");
  wake();
  ASSERT_TRUE(readOut());
  EXPECT_TRUE(logged("Checking for toggle of CTS\r\nCTS Problem"));
  EXPECT_TRUE(form->CtsProblem);
}

TEST_F(Readout, ParametersWithoutAValueStayNotReadWhateverTheirControlsHeld) {
  // "Error" for what a radio lacks, and queries that never get a reply.
  attachRadio("model=1,unit=0,unsupported=wl+ww+sp+pr+zl+qp", {"ph?", "pn?", "qs?", "zm?"});
  wake();
  Prefs.FullShow = 2;
  // What a never-read window holds.
  ui->NetworkKeyEdit->setText("77");
  ui->PacketRetryEdit->setText("55");
  ui->ProtocolModeComboBox->setCurrentIndex(3);
  ASSERT_TRUE(readOut());

  // Neither is a value: the control says so instead of showing 0, 90 or what it held.
  for (QLineEdit* e : {ui->NetworkKeyEdit, ui->PacketRetryEdit, ui->HopDurationEdit})
    EXPECT_EQ(e->text(), "Error Reading Value") << e->objectName().toStdString();
  for (QComboBox* box : {ui->ProtocolModeComboBox, ui->NumberofRemotesComboBox}) {
    EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    EXPECT_EQ(box->placeholderText(), "Error Reading Value");
  }
  EXPECT_FALSE(form->Config.hopDuration.read);
  EXPECT_TRUE(form->Config.networkKey.refused);
  EXPECT_FALSE(Shown(ui->BaseDCDComboBox)) << "unsupported base DCD";
  EXPECT_FALSE(Shown(ui->BaseDCDLabel));
  EXPECT_EQ(ui->StaticTextSN->text(), "000000") << "the serial number ends at its first gap";
  EXPECT_EQ(form->SaveFileName, "");
  EXPECT_EQ(ui->StaticTextCommPort->text(), "COM1");
  EXPECT_EQ(Confirmed(ui->TransparentRadioButton), -1);
  EXPECT_EQ(result.unread, 3) << "hop duration, number of remotes, character format";
  EXPECT_TRUE(result.usable());

  // An edit elsewhere marks only itself; the unread ones never turn red.
  form->Config.SessionActive = true;
  ui->HopDurationTrackBar->setValue(200);
  ui->NetworkNumberComboBox->setCurrentIndex(5);
  form->ChangeDisplay();
  EXPECT_FALSE(form->Config.hopDuration.differs());
  EXPECT_EQ(ui->HopDurationLabel->font().bold(), false);
  EXPECT_TRUE(ui->NetworkNumberLabel->font().bold());
}

TEST_F(Readout, LostIdentityOrASilentRadioIsNotAUsableReadout) {
  struct Case {
    const char* what;
    std::set<std::string> muted;
    bool identity;
    ReadoutResult::Outcome outcome;
  };
  const Case cases[] = {
      {"model query lost", {"zn?"}, false, ReadoutResult::Outcome::Complete},
      {"silent after the wake-up",
       {"zn?", "zi?", "sp?", "wb?", "ww?", "wd?", "wu?", "wl?", "wn?", "wp?", "wg?", "dx?", "pe?",
        "ph?"},
       false,
       ReadoutResult::Outcome::Silent},
      {"silent after the network number",
       {"wp?", "wg?", "dx?", "pe?", "ph?", "pn?"},
       true,
       ReadoutResult::Outcome::Silent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    attachRadio("model=4,unit=1", c.muted);
    wake();
    ASSERT_TRUE(readOut());
    EXPECT_EQ(result.identityKnown, c.identity);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_FALSE(result.usable());
    if (!c.identity) {
      EXPECT_EQ(form->Config.RadioFamily, 1) << "no family invented";
      EXPECT_FALSE(form->Config.identityRead);
    }
    if (c.outcome == ReadoutResult::Outcome::Silent) {
      EXPECT_FALSE(sent("pk?")) << "a silent radio is not asked on and on";
    }
    form = std::make_unique<TForm1>();
    ui = form->uiForTests();
    CloseCommPort();
  }
}

TEST_F(Readout, ALostUnitTypeSkipsTheCtsCheck) {
  attachRadio("model=1,unit=0", {"wb?"});
  wake();
  ASSERT_TRUE(readOut());
  EXPECT_FALSE(form->Config.unitType.read);
  for (const char* raw : {"wb1", "wb0", "kb1"}) EXPECT_FALSE(sent(raw)) << raw;
  EXPECT_FALSE(logged("Checking for toggle of CTS"));
}

TEST_F(Readout, CancelStopsAtTheNextStep) {
  attachRadio("model=1,unit=0");
  wake();
  cancelAfter = 0;
  EXPECT_FALSE(readOut());
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(sent("wb?"));
  EXPECT_FALSE(sent("ww?"));
  EXPECT_FALSE(form->Config.SessionActive);
}

using ReadoutSlow = Readout;

TEST_F(ReadoutSlow, EndToEndThroughTheRealBackendAgainstRadiosim) {
  RadiosimProcess radiosim({"--model=4", "--unit=1", "--serial=00ABCD"});
  ASSERT_FALSE(radiosim.path().empty());
  useComports("COM2=" + radiosim.path() + "\n");
  ASSERT_TRUE(OpenCommPort("COM2")) << LastSystemError().toStdString();
  DefaultCommSettings(CommSettings);
  ASSERT_NE(WakeRadio(WakeProfile::Dialog).find("Error"), std::string::npos);
  form->RuvUru->uiForTests()->CommPortComboBox->setCurrentText("COM2");

  result = form->ReadRadioParameters(ReadoutProgress{});
  ASSERT_TRUE(result.usable());
  EXPECT_EQ(form->Config.RadioModel, 6350);
  EXPECT_EQ(form->Config.RadioFamily, 2);
  EXPECT_EQ(ui->StaticTextRemote->text(), "BASE");
  EXPECT_EQ(ui->StaticTextSN->text(), "00 AB CD");
  EXPECT_EQ(ui->NetworkNumberComboBox->count(), 32);
  EXPECT_EQ(ui->FrequencyComboBox->currentText(), "Operate Radio in Entire band");
  EXPECT_EQ(ui->SerialPortSettingsComboBox->currentText(), "8-N-1");
  EXPECT_EQ(ui->StaticTextCommPort->text(), "COM2 (8-N-1)");
}
