// SPDX-License-Identifier: Apache-2.0
// The parameter read-out against the simulated radio: which queries go out, what the controls
// show and which of them are offered, the CTS check and the completion.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <functional>
#include <set>
#include <thread>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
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
  // The simulated radio that gets every byte this peer lets through; it must be set before the
  // first write reaches the peer.
  std::shared_ptr<SimPeer> radio;
  // Matched against each write as a whole, so a query is muted only when it arrives as its own
  // write, apart from its carriage return.
  std::set<std::string> muted;
  // Set when a muted query is swallowed, so that the very next write is dropped too if it is a
  // lone "\r". Any later write clears it.
  bool dropCr = false;
  // Trace with muted {"ph?"}: "ph?" sets dropCr and returns, the next "\r" is skipped and clears
  // dropCr, and a following "pn?" reaches the radio. Had "wb?" come right after "ph?" instead of
  // "\r", it would still be forwarded.
  void receive(SimLink& link, const std::string& bytes, const LineSettings& at) override {
    if (muted.contains(bytes)) {
      dropCr = true;
      return;
    }
    const bool skip = dropCr && bytes == "\r";
    dropCr = false;
    if (!skip) radio->receive(link, bytes, at);
  }
  // DTR and RTS are never muted, so the radio still sees the control lines the CTS check toggles.
  void controlLines(SimLink& link, bool dtr, bool rts) override {
    radio->controlLines(link, dtr, rts);
  }
};

// Line settings for the wake-up. The defaults are 9600 baud, 8 data bits and no parity, and a case
// that gives only a rate, such as {38400}, keeps the other two.
struct Wake {
  uint32_t rate = 9600;
  uint8_t dataBits = 8;
  uint8_t parity = NOPARITY;
};

// Each test gets a fresh window on COM1 and reads its results from the window's controls, the log
// file and the bytes written to the link.
struct Readout : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  // The peer factory is set after the port fixture is up and before the window is built, so every
  // SimLink made from here on gets a simulated radio built from its "sim:" options.
  void SetUp() override {
    PortFixture::SetUp();
    SimLink::setPeerFactory(MakeSimRadio);
    form = std::make_unique<TForm1>();
    ui = form->uiForTests();
  }
  // The window goes first, so its session's port is gone before the port fixture is torn down.
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }

  // COM1 leads to the simulated radio of `options`; `muted` queries never reach it.
  void attachRadio(const std::string& options, std::set<std::string> muted = {}) {
    // Drops the links of an earlier attach, since one test may attach several radios in a row.
    SimLink::resetAll();
    useComports("COM1=sim:" + options + "\n");
    link = SimLink::forPort("COM1");
    // With no muted queries the factory's SimRadioPeer stays on the link. With muted ones, the
    // link's peer is a MutingPeer and sim() cannot reach the radio, because its cast needs a
    // SimRadioPeer.
    if (!muted.empty()) {
      auto peer = std::make_shared<MutingPeer>();
      peer->radio = MakeSimRadio(options);
      peer->muted = std::move(muted);
      link->setPeer(peer);
    }
  }
  // Opens the port and wakes the radio as the manual port dialog does.
  void wake(const Wake& at = {}) {
    ASSERT_TRUE(port().open("COM1"));
    DefaultCommSettings(settings());
    settings().BaudRate = at.rate;
    settings().ByteSize = at.dataBits;
    settings().Parity = at.parity;
    ASSERT_NE(WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos);
  }
  // Verified writes that give the radio values other than its factory ones.
  void setRadio(const std::vector<const char*>& commands) {
    for (const char* c : commands) {
      const std::string v = SendCommand(port(), c, PreferredExchange());
      ASSERT_FALSE(v.empty() || v == "Error") << c << " answered \"" << v << "\"";
    }
  }
  // The written log is cleared first, so sent() and expectQueriesOf() see only the read-out's
  // bytes and not the wake-up or setRadio's writes. The read-out counts steps, and `cancelled`
  // turns true once steps exceed cancelAfter. With cancelAfter 0 it cancels after the first step.
  // With -1 it never cancels. The result is false only for a cancelled read-out, so a Silent one
  // still returns true.
  bool readOut() {
    link->clearWritten();
    ReadoutProgress progress;
    progress.step = [this] { ++steps; };
    progress.cancelled = [this] { return cancelAfter >= 0 && steps > cancelAfter; };
    result = form->ReadRadioParameters(progress);
    return result.outcome != ReadoutResult::Outcome::Cancelled;
  }
  // Reads a stored value straight from the simulated radio under withRadio. This needs the link's
  // peer to be a SimRadioPeer.
  std::string sim(const std::string& name) {
    std::string v;
    std::dynamic_pointer_cast<SimRadioPeer>(link->peer())->withRadio([&](SimRadio& r) {
      v = r.value(name);
    });
    return v;
  }
  // Substring search of everything written since readOut cleared the log. The command must be
  // followed by its carriage return, so sent("wb1") matches "wb1\r" anywhere.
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
    // All false by default, so a case names just the controls it expects to see.
    bool key = false, roaming = false, range = false, remotes = false, arq = false, banner = false,
         escape = false, dcd = false, protocolMode = false;
  };
  // Each optional control is checked together with its label, and where it has one, its up-down.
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
  // Compares both the value the window recorded as read and the index shown. The text is compared
  // only when given, so an empty `text` skips that check.
  void expectItem(QComboBox* box, int item, const QString& text = {}) const {
    EXPECT_EQ(Confirmed(box), item) << box->objectName().toStdString();
    EXPECT_EQ(box->currentIndex(), item) << box->objectName().toStdString();
    if (!text.isEmpty()) {
      EXPECT_EQ(box->currentText(), text) << box->objectName().toStdString();
    }
  }
  // The spin box's confirmed value, its shown value and the edit's text must all agree on `value`.
  void expectNumber(QSpinBox* upDown, QLineEdit* edit, int value) const {
    EXPECT_EQ(Confirmed(upDown), value) << upDown->objectName().toStdString();
    EXPECT_EQ(upDown->value(), value) << upDown->objectName().toStdString();
    EXPECT_EQ(edit->text(), QString::number(value)) << edit->objectName().toStdString();
  }
  // Codes 2 (REPEATER) and 3 (ROOT) switch the panels to repeater wording, show the repeater
  // network and hide Modbus and DNP3. `baseLowered` puts the sunken frame on the base panel. It
  // also enables the base-side controls (base slot, number of remotes) and disables the
  // remote-side ones. For ROOT, code 3 with baseLowered true, the base panel reads "ROOT" and is
  // sunken.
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
  // A value of 1 means the button is checked. The confirmed value is compared raw, so 0 (read, not
  // set) and -1 (not read) stay distinct.
  void expectRouter(int pp, int pm) const {
    EXPECT_EQ(Checked(ui->PPRadioButton), pp == 1);
    EXPECT_EQ(Checked(ui->PMRadioButton), pm == 1);
    EXPECT_EQ(Confirmed(ui->PPRadioButton), pp);
    EXPECT_EQ(Confirmed(ui->PMRadioButton), pm);
  }
  // Send Data is enabled exactly when Modbus is not the confirmed protocol.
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
  // Requires CRLF after `line`, and a line can be matched together with the line before it.
  // "Checking for toggle of CTS\r\nCTS Problem" therefore does not match the log of a radio whose
  // next line is "No CTS Problem".
  bool logged(const std::string& line) const {
    return log().find(line + "\r\n") != std::string::npos;
  }

  // May be replaced during a test. `ui` must then be taken again from the new window.
  std::unique_ptr<TForm1> form;
  // The main window's session: its port and line settings.
  CommPort& port() { return form->session().port(); }
  CommSettingsRecord& settings() { return form->session().CommSettings(); }
  // Points into `form`'s widgets and is stale once `form` is reset.
  Ui::TForm1* ui = nullptr;
  int steps = 0;
  // Number of steps after which the read-out is cancelled. -1 means never.
  int cancelAfter = -1;
  // The outcome of the last readOut() or readOutOf().
  ReadoutResult result;
};
// One model's read-out as the window shows it: the radio, what the window looked like before,
// and what it shows afterwards. What only one model shows is checked in `more`.
struct ModelCase {
  const char* name;
  const char* options;
  // Line settings the radio is woken at, matching its own rate and format.
  Wake at = {};
  // Sent with setRadio after the wake-up and before the read-out.
  std::vector<const char*> commands;  // values other than the factory ones
  // Written to Prefs.FullShow right before the read-out.
  int fullShow = 0;
  bool rfToolsOnly = false;
  // Sets Prefs.IORadio and Prefs.SEM before the wake-up. Standard leaves both false.
  RadioVariant variant = RadioVariant::Standard;
  const char* oldBanner = "";  // status panel 5 before the read-out

  // Expected model and family. Cases that leave them out expect a 6310 of family 1.
  int model = 6310, family = 1;
  // Whether "dx?" must be among the queries.
  bool rangeQueried = false;
  // Expected text of status panel 5. The first case expects "" after "an old banner", so the
  // read-out replaced the old text.
  const char* banner = "";  // status panel 5 afterwards
  // Compared with the log line "The scaler is:" followed by this text.
  const char* scaler = "5.5";
  // Unit code, panel name, title and which panel is sunken, fed to expectUnit.
  struct {
    int code;
    const char *name, *title;
    bool baseLowered;
  } unit;
  int pp = 0, pm = 0;
  int transparent = 0, modbus = 0, dnp3 = 0;
  Readout::Offered offered{};
  // RemoteSwitchedToBase expects "wb1", "kb1" and "wb0" in that order. NotSwitched expects "kb1"
  // without either "wb" write. NoCtsCheck expects no "kb1" and no CTS log line.
  enum { RemoteSwitchedToBase, NotSwitched, NoCtsCheck } cts = NotSwitched;
  // Expected port caption: the port name with the character format read from the radio.
  const char* port = "COM1 (8-N-1)";
  // Extra checks one model needs. The default does nothing.
  std::function<void(Readout&)> more = [](Readout&) {};
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

struct ReadoutOfModel : Readout, testing::WithParamInterface<ModelCase> {};

// Each entry is a parameterized test, named by `name` through the instantiation below.
const ModelCase kModelCases[] = {
    {.name = "Model6310RemoteShowsEveryValueAndOffersTheBasicControlsAtFullShow0",
     .options = "model=1,unit=0,serial=001234",
     .commands = {"sp0A", "dx1E", "pe05", "ph5A", "wl2A", "wn05", "wg01", "pn03", "pl40", "pk10",
                  "pr07", "pt02", "pw0C", "px01", "zb00", "zc02", "qp01", "wd3f", "wu0"},
     .oldBanner = "an old banner",
     .rangeQueried = true,
     .unit = {0, "REMOTE", "Remote Parameters", false},
     .pp = 0,
     .pm = 1,
     .modbus = 1,
     .cts = ModelCase::RemoteSwitchedToBase,
     .more =
         [](Readout& t) {
           // A REMOTE of family 1 at FullShow 0 with non-factory values, checked control by
           // control.
           Ui::TForm1* ui = t.ui;
           EXPECT_EQ(ui->PPRadioButton->text(), "Point-Point");
           EXPECT_EQ(ui->PMRadioButton->text(), "Point-MultiPoint");
           t.expectItem(ui->ProtocolModeComboBox, 5, "Mode 0A");
           t.expectItem(ui->RangeComboBox, 2, "2 to 4 Miles");
           t.expectItem(ui->FrequencyComboBox, 2, "Operate Radio in 802.11b Channel 6 band");
           EXPECT_EQ(ui->FrequencyComboBox->count(), 5);
           EXPECT_EQ(ui->HopDurationTrackBar->value(), 90);
           EXPECT_EQ(Confirmed(ui->HopDurationTrackBar), 90);
           EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 30);
           EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
           t.expectNumber(ui->NetworkKeyUpDown, ui->NetworkKeyEdit, 42);
           // Network number and repeater network lists on the 6310 hold 63 entries, against 32 on
           // the 420 and 6350 cases.
           EXPECT_EQ(ui->NetworkNumberComboBox->count(), 63);
           EXPECT_EQ(ui->RepeaterNetworkComboBox->count(), 63);
           t.expectItem(ui->NetworkNumberComboBox, 5, "5");
           t.expectItem(ui->RoamingModeComboBox, 1, "Roaming");
           t.expectItem(ui->NumberofRemotesComboBox, 3);
           t.expectItem(ui->PowerComboBox, 1, "100mW");
           EXPECT_EQ(ui->PowerComboBox->count(), 2);
           t.expectNumber(ui->MaximumPacketUpDown, ui->MaximumPacketEdit, 64);
           t.expectNumber(ui->MinimumPacketUpDown, ui->MinimumPacketEdit, 16);
           t.expectNumber(ui->PacketRetryUpDown, ui->PacketRetryEdit, 7);
           EXPECT_EQ(ui->TransmitDelayTrackBar->value(), 2);
           EXPECT_EQ(ui->TransmitDelayEdit->text(), "12.50");
           EXPECT_EQ(ui->BaseSlotTrackBar->value(), 12);
           EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 52);
           EXPECT_EQ(ui->BaseSlotEdit->text(), "48");
           t.expectItem(ui->ReduntantTransmitComboBox, 1, "ARQ disabled");
           t.expectItem(ui->BannerComboBox, 0, "Banner disabled");
           t.expectItem(ui->EscapeSeqComboBox, 1, "Unlimited times");
           EXPECT_EQ(ui->SerialPortSettingsComboBox->count(), 9);
           t.expectItem(ui->SerialPortSettingsComboBox, 0, "8-N-1");
           EXPECT_TRUE(ui->SerialPortSettingsComboBox->isEnabled());
           // The serial "001234" is shown in pairs and confirmed as the number 1234, and the save
           // file name is built from it.
           EXPECT_EQ(ui->StaticTextSN->text(), "00 12 34");
           EXPECT_EQ(Confirmed(ui->StaticTextSN), 1234);
           EXPECT_EQ(t.form->SaveFileName, "ql_001234");
           EXPECT_EQ(ui->BaudrateComboBox2->currentText(), "9600");
           EXPECT_EQ(Confirmed(ui->BaudrateComboBox2), 9600);
           EXPECT_EQ(t.form->RuvUru->uiForTests()->BaudRateComboBox->currentText(), "9600");
           // The REMOTE was a BASE for the CTS check only, and its CTS follows RTS.
           EXPECT_EQ(t.sim("wb"), "00");
           EXPECT_TRUE(t.logged("Checking for toggle of CTS\r\nNo CTS Problem"));
           EXPECT_FALSE(t.form->CtsProblem);
           for (QRadioButton* b : {ui->DoneRadioButton, ui->KD1RadioButton, ui->KD6RadioButton,
                                   ui->RSSIRadioButton, ui->RangeRadioButton})
             EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
           // A REMOTE with all tools offered raises no message box.
           EXPECT_TRUE(MessageBoxScript::shown().empty());
         }},
    {.name = "Model6310BaseAtFullShow3In7E2WithRfToolsOnly",
     .options = "model=0,unit=1,format=7E2,rate=19200",
     .at = {19200, 7, EVENPARITY},
     .commands = {"ww01", "wd3f", "wu1"},
     .fullShow = 3,
     .rfToolsOnly = true,
     .oldBanner = "KRX6310 banner",
     .rangeQueried = true,
     .banner = "KRX6310 banner",
     .unit = {1, "BASE", "Base Parameters", true},
     .pp = 0,  // router value 3F without the Point-MultiPoint flag: neither
     .pm = 0,
     .transparent = 1,
     .offered = {true, true, true, true, true, true, true, true, true},
     .port = "COM1 (7-E-2)",
     .more =
         [](Readout& t) {
           // The BASE is woken at 19200 7-E-2, so the read-out must carry that format into every
           // control and the port.
           Ui::TForm1* ui = t.ui;
           t.expectItem(ui->ProtocolModeComboBox, 0, "Mode 00");
           t.expectItem(ui->BaseDCDComboBox, 1);
           EXPECT_FALSE(Shown(ui->MaximumPacketEdit));
           EXPECT_FALSE(Shown(ui->MaximumPacketUpDown));
           EXPECT_FALSE(Shown(ui->MaximumPacketLabel));
           // The radio's character format, on the radio's controls, the terminal's and the port.
           t.expectItem(ui->SerialPortSettingsComboBox, 4, "7-E-2");
           EXPECT_TRUE(Shown(ui->SerialPortSettingsComboBox));
           EXPECT_EQ(ui->BaudrateComboBox2->currentText(), "19200");
           const auto& term = *t.form->RuvUru->uiForTests();
           EXPECT_EQ(term.DataBitComboBox->currentText(), "7");
           EXPECT_EQ(term.StopBitComboBox->currentText(), "2");
           EXPECT_EQ(term.ParityComboBox->currentText(), "EVEN PARITY");
           EXPECT_EQ(term.ParityComboBox->currentIndex(),
                     term.ParityComboBox->findText("EVENPARITY"));
           EXPECT_EQ(term.StopBitComboBox->currentIndex(), term.StopBitComboBox->findText("2.0"));
           // The session's line settings and the link's own settings must both end at 7-E-2, not
           // just the controls.
           EXPECT_EQ(t.settings().ByteSize, 7);
           EXPECT_EQ(t.settings().Parity, EVENPARITY);
           EXPECT_EQ(t.settings().StopBits, TWOSTOPBITS);
           EXPECT_EQ(t.link->settings().dataBits, 7);
           EXPECT_EQ(t.link->settings().parity, EVENPARITY);
           EXPECT_EQ(t.link->settings().stopBits, TWOSTOPBITS);
           // The radio heard "kb1" at its own format.
           EXPECT_TRUE(t.logged("No CTS Problem"));
           // BASE with RF tools only: the tools are refused and the radio leaves configuration
           // mode.
           ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
           EXPECT_EQ(MessageBoxScript::shown()[0].text,
                     "This tab is only valid when the unit is a remote.");
           EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Remote only tab");
           for (QRadioButton* b :
                {ui->RangeRadioButton, ui->KD1RadioButton, ui->KD6RadioButton, ui->RSSIRadioButton})
             EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
           // The last byte written is ESC, sent after the refusal.
           EXPECT_EQ(t.link->writtenText().back(), '\x1b');
           EXPECT_FALSE(t.form->Config.configMode) << "the record knows the radio left";
           // The radio leaves configuration mode on its own time, so its state is polled under
           // withRadio rather than read once.
           EXPECT_TRUE(WaitUntil([&t] {
             bool config = true;
             std::dynamic_pointer_cast<SimRadioPeer>(t.link->peer())->withRadio([&](SimRadio& r) {
               config = r.configMode();
             });
             return !config;
           }));
         }},
    {.name = "Model420RootOfFamily2AtFullShow2",
     .options = "model=3,unit=3",
     .commands = {"wa02", "wo07", "wn1F", "wp02", "pe01", "ph5A", "ww01", "qp02"},
     .fullShow = 2,
     .model = 420,
     .family = 2,
     .banner = "KRX420 900MHz FHSS Radio Modem  V2.14",
     .scaler = "7",
     .unit = {3, "ROOT", "Root Parameters", true},
     .pp = 0,
     .pm = 1,
     .dnp3 = 1,
     .offered = {.key = true, .roaming = true, .remotes = true, .banner = true, .escape = true},
     .more =
         [](Readout& t) {
           // A ROOT of family 2: the router buttons read Standard/Repeater Mode and an access mode
           // combo is shown.
           Ui::TForm1* ui = t.ui;
           EXPECT_EQ(ui->PPRadioButton->text(), "Standard Mode");
           EXPECT_EQ(ui->PMRadioButton->text(), "Repeater Mode");
           EXPECT_TRUE(Shown(ui->AccessModeComboBox));
           EXPECT_TRUE(Shown(ui->AccessModeLabel));
           t.expectItem(ui->AccessModeComboBox, 2, "TDMA Auto Slots");
           EXPECT_EQ(ui->NetworkNumberComboBox->count(), 32);
           t.expectItem(ui->NetworkNumberComboBox, 31, "31");
           t.expectItem(ui->RepeaterNetworkComboBox, 7, "7");
           t.expectItem(ui->PowerComboBox, 2, "500mW");
           t.expectItem(ui->FrequencyComboBox, 1, "Operate Radio in Sub-band (902-924MHz)");
           EXPECT_EQ(ui->HopDurationEdit->text(), "16.67");
           EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 54);
           EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 47);
           EXPECT_EQ(Confirmed(ui->BaseDCDComboBox), 1);
           EXPECT_FALSE(Shown(ui->RangeRadioButton));
           // ROOT counts as the base side, so the maximum packet controls are hidden as for a
           // BASE.
           EXPECT_FALSE(Shown(ui->MaximumPacketEdit)) << "a ROOT is on the base side";
           EXPECT_EQ(ui->SerialPortSettingsComboBox->count(), 9);
           EXPECT_TRUE(t.logged("No CTS Problem"));
         }},
    {.name = "Model420RepeaterOfFamily2AtFullShow3",
     .options = "model=3,unit=2",
     .commands = {"wa01"},
     .fullShow = 3,
     .model = 420,
     .family = 2,
     .banner = "KRX420 900MHz FHSS Radio Modem  V2.14",
     .scaler = "7",
     .unit = {2, "REPEATER", "Repeater Parameters", false},
     .pp = 0,
     .pm = 1,
     .transparent = 1,
     .offered = {.key = true, .roaming = true, .remotes = true, .banner = true, .escape = true},
     .more =
         [](Readout& t) {
           // A REPEATER is on the remote side, so the maximum packet controls are shown.
           Ui::TForm1* ui = t.ui;
           t.expectItem(ui->AccessModeComboBox, 1, "CSMA Contention");
           EXPECT_TRUE(Shown(ui->MaximumPacketEdit));
           EXPECT_TRUE(Shown(ui->MaximumPacketUpDown));
           EXPECT_TRUE(Shown(ui->MaximumPacketLabel));
           // Only a REMOTE is switched to BASE for the CTS check.
           EXPECT_TRUE(t.sent("kb1"));
         }},
    {.name = "Model6350OfFamily1OnTheSemVariantSkipsTheCtsCheck",
     .options = "model=6,unit=0,variant=sem",
     .at = {38400},
     .commands = {"pe05", "ph5A", "wp02"},
     .fullShow = 2,
     .variant = RadioVariant::SEM,
     .model = 6350,
     .banner = "KRX6350 2.4GHz FHSS Radio Modem  V2.14",
     .scaler = "8.19148936170213",
     .unit = {0, "REMOTE", "Remote Parameters", false},
     .pp = 0,
     .pm = 1,
     .transparent = 1,
     .offered = {.key = true,
                 .roaming = true,
                 .remotes = true,
                 .arq = true,
                 .banner = true,
                 .escape = true,
                 .protocolMode = true},
     .cts = ModelCase::NoCtsCheck,
     .more =
         [](Readout& t) {
           // On the SEM variant the 6350 takes an 8-entry frequency list, and the range and RSSI
           // buttons are hidden.
           Ui::TForm1* ui = t.ui;
           t.expectItem(ui->FrequencyComboBox, 5, "Avoids bands 9 & 10 for 802.11b");
           EXPECT_EQ(ui->FrequencyComboBox->count(), 8);
           EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
           t.expectItem(ui->PowerComboBox, 2, "250mW");
           EXPECT_EQ(ui->NetworkNumberComboBox->count(), 32);
           EXPECT_FALSE(Shown(ui->RangeRadioButton));
           EXPECT_FALSE(Shown(ui->RSSIRadioButton));
           EXPECT_TRUE(Shown(ui->Label1));
         }},
    {.name = "Model6311TakesThe6310ListsAndTheIoRadioVariantHidesItsTools",
     .options = "model=2,unit=0,variant=ioradio",
     .at = {38400},
     .commands = {"ph5A"},
     .variant = RadioVariant::IORadio,
     .model = 6311,
     .banner = "KRX6311 2.4GHz FHSS Radio Modem  V2.14",
     .unit = {0, "REMOTE", "Remote Parameters", false},
     .pp = 0,
     .pm = 1,
     .transparent = 1,
     .cts = ModelCase::NoCtsCheck,
     .more =
         [](Readout& t) {
           // The 6311 gets the same list sizes and limits as the 6310 case, while the IORadio
           // variant hides the range button, Label1 and the bidirectional bar.
           Ui::TForm1* ui = t.ui;
           EXPECT_EQ(ui->NetworkNumberComboBox->count(), 63);
           EXPECT_EQ(ui->PowerComboBox->count(), 2);
           EXPECT_EQ(ui->FrequencyComboBox->count(), 5);
           EXPECT_EQ(ui->BaseSlotTrackBar->maximum(), 52);
           EXPECT_EQ(ui->HopDurationTrackBar->minimum(), 30);
           EXPECT_EQ(ui->HopDurationEdit->text(), "6.25");
           EXPECT_FALSE(Shown(ui->RangeRadioButton));
           EXPECT_FALSE(Shown(ui->Label1));
           EXPECT_FALSE(ui->ShowBiDirectionalBar1->isVisible());
           EXPECT_TRUE(Shown(ui->RSSIRadioButton));
         }},
};
}  // namespace

// The variant preferences are set before the wake-up. FullShow, RFToolsOnly and the old banner are
// set after setRadio and before the read-out.
TEST_P(ReadoutOfModel, ShowsTheRadioAsItsModelAndFamilyHaveIt) {
  const ModelCase& c = GetParam();
  attachRadio(c.options);
  Prefs.IORadio = c.variant == RadioVariant::IORadio;
  Prefs.SEM = c.variant == RadioVariant::SEM;
  wake(c.at);
  setRadio(c.commands);
  Prefs.FullShow = c.fullShow;
  Prefs.RFToolsOnly = c.rfToolsOnly;
  form->StatusBar1->setPanelText(5, c.oldBanner);
  ASSERT_TRUE(readOut());

  expectQueriesOf(c.family, c.rangeQueried);
  EXPECT_EQ(form->Config.RadioModel, c.model);
  EXPECT_EQ(form->Config.RadioFamily, c.family);
  EXPECT_EQ(form->StatusBar1->panelText(5), c.banner);
  EXPECT_TRUE(logged("Radio Type is:" + std::to_string(c.model)));
  EXPECT_TRUE(logged(std::string("The scaler is:") + c.scaler));
  expectUnit(c.unit.code, c.unit.name, c.unit.title, c.unit.baseLowered);
  expectRouter(c.pp, c.pm);
  expectProtocol(c.transparent, c.modbus, c.dnp3);
  expectOffered(c.offered);

  // Only a REMOTE is a BASE for the CTS check, and only for the check.
  const std::string w = link->writtenText();
  // Positions of the three CTS-check writes in the read-out's bytes. npos means not written.
  const auto wb1 = w.find("wb1\r"), kb1 = w.find("kb1\r"), wb0 = w.find("wb0\r");
  EXPECT_EQ(kb1 != std::string::npos, c.cts != ModelCase::NoCtsCheck);
  EXPECT_EQ(logged("Checking for toggle of CTS"), c.cts != ModelCase::NoCtsCheck);
  if (c.cts == ModelCase::RemoteSwitchedToBase) {
    ASSERT_NE(wb1, std::string::npos);
    ASSERT_NE(wb0, std::string::npos);
    // In the switched case the check follows the last query "qs?", and "wb0" comes after "kb1", so
    // the REMOTE is restored only once the check is done.
    EXPECT_LT(w.find("qs?\r"), wb1);
    EXPECT_LT(wb1, kb1);
    EXPECT_LT(kb1, wb0);
  } else {
    EXPECT_EQ(wb1, std::string::npos);
    EXPECT_EQ(wb0, std::string::npos);
  }
  c.more(*this);
  expectCompleted(c.port);
}

// The test name is the case's `name`, so a failure names the model case.
INSTANTIATE_TEST_SUITE_P(Models, ReadoutOfModel, testing::ValuesIn(kModelCases),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.name);
                         });

// A radio whose CTS never toggles. Prefixing the previous log line keeps "No CTS Problem" from
// passing as "CTS Problem".
TEST_F(Readout, StuckCtsIsReported) {
  attachRadio("model=1,unit=1,ctsstuck=1");
  wake();
  ASSERT_TRUE(readOut());
  EXPECT_TRUE(logged("Checking for toggle of CTS\r\nCTS Problem"));
  EXPECT_TRUE(form->CtsProblem);
}

// Unsupported parameters answer "Error", and the muted queries get no reply at all.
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
  // Three parameters are counted unread, yet the read-out stays usable.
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

// A read-out that lost the model query, or whose radio went silent, must not be usable.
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
  // Each case gets a fresh link through attachRadio and a fresh window, with `ui` taken again so
  // it does not point into the destroyed one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    attachRadio("model=4,unit=1", c.muted);
    wake();
    ASSERT_TRUE(readOut());
    EXPECT_EQ(result.identityKnown, c.identity);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_FALSE(result.usable());
    // With the identity unread, the family stays at 1 and the identity is marked unread.
    if (!c.identity) {
      EXPECT_EQ(form->Config.RadioFamily, 1) << "no family invented";
      EXPECT_FALSE(form->Config.identityRead);
    }
    // A Silent read-out stops asking, so the later "pk?" query is never sent.
    if (c.outcome == ReadoutResult::Outcome::Silent) {
      EXPECT_FALSE(sent("pk?")) << "a silent radio is not asked on and on";
    }
    form = std::make_unique<TForm1>();
    ui = form->uiForTests();
    port().close();
  }
}

// Without the unit type the CTS check is skipped entirely: no switch, no "kb1" and no log line.
TEST_F(Readout, ALostUnitTypeSkipsTheCtsCheck) {
  attachRadio("model=1,unit=0", {"wb?"});
  wake();
  ASSERT_TRUE(readOut());
  EXPECT_FALSE(form->Config.unitType.read);
  for (const char* raw : {"wb1", "wb0", "kb1"}) EXPECT_FALSE(sent(raw)) << raw;
  EXPECT_FALSE(logged("Checking for toggle of CTS"));
}

// cancelAfter 0 stops after the first step. By then "wb?" has gone out and "ww?" has not, and no
// session is started.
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

namespace {
// The moment the user cancels right after the CTS check made the REMOTE a BASE: the cancel comes
// as "wb1" is taken, and the line holds the next bytes back for a while (flow control), so each
// later write waits long enough to see the cancel.
struct CancelAfterWb1 : SimPeer {
  // The simulated radio every byte is passed to before the cancel is considered.
  std::shared_ptr<SimPeer> radio;
  // Everything received so far, so "wb1\r" is found even when it arrives over several writes.
  std::string heard;
  // Releases the stalled writes after 300 ms. It is joined in the destructor.
  std::thread release;
  ~CancelAfterWb1() override {
    if (release.joinable()) release.join();
  }
  void receive(SimLink& link, const std::string& bytes, const LineSettings& at) override {
    radio->receive(link, bytes, at);
    heard += bytes;
    // Fires once, since `release` becomes joinable at the first match. The read is cancelled, then
    // writes are held so later writes wait long enough to see the cancel.
    if (heard.ends_with("wb1\r") && !release.joinable()) {
      CancelCommRead();
      link.stallWrites(true);
      // The thread uses `link` by reference, so the link must outlive it. The destructor's join
      // keeps it from running past the peer.
      release = StartClockThread([&link] {
        WaitClock::sleepFor(std::chrono::milliseconds(300));
        link.stallWrites(false);
      });
    }
  }
  void controlLines(SimLink& link, bool dtr, bool rts) override {
    radio->controlLines(link, dtr, rts);
  }
};
}  // namespace

// The read-out is cancelled, so its return value is not checked. What counts is that "wb0" still
// goes out and the radio ends as a REMOTE.
TEST_F(Readout, ACancelDuringTheCtsCheckStillMakesTheRemoteARemoteAgain) {
  attachRadio("model=1,unit=0");
  auto peer = std::make_shared<CancelAfterWb1>();
  peer->radio = MakeSimRadio("model=1,unit=0");
  link->setPeer(peer);
  wake();
  readOut();
  // Clears the cancel raised by the peer, so it does not reach later reads.
  ClearCommReadCancel();
  ASSERT_TRUE(peer->release.joinable()) << "the check ran, and the cancel came after \"wb1\"";
  EXPECT_TRUE(sent("wb0"));
  std::string unitType;
  // The link's peer is CancelAfterWb1, so the radio is reached through `peer->radio` rather than
  // sim().
  std::dynamic_pointer_cast<SimRadioPeer>(peer->radio)->withRadio([&](SimRadio& r) {
    unitType = r.value("wb");
  });
  EXPECT_EQ(unitType, "00") << "the radio is a REMOTE again";
}

// The window's read-out through the real port backend, of a radiosim on COM2.
// It runs in real time: radiosim, another process, answers on the steady clock.
struct ReadoutSlow : Readout {
  // Drops the virtual time, so waits run on the steady clock that radiosim answers on.
  ReadoutSlow() { time.reset(); }
  // COM2 is mapped to the radiosim's path, opened, set to default settings and woken. The
  // terminal's port combo is then pointed at COM2 before the read-out. An empty ReadoutProgress
  // counts no steps, so `steps` stays 0 here.
  void readOutOf(const RadiosimProcess& radiosim) {
    ASSERT_FALSE(radiosim.path().empty());
    useComports("COM2=" + radiosim.path() + "\n");
    ASSERT_TRUE(port().open("COM2")) << LastSystemError().toStdString();
    DefaultCommSettings(settings());
    ASSERT_NE(WakeRadio(port(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos);
    form->RuvUru->uiForTests()->CommPortComboBox->setCurrentText("COM2");
    result = form->ReadRadioParameters(ReadoutProgress{});
  }
};

// The window's read-out makes a REMOTE a BASE for a moment ("wb1") to check CTS, and a REMOTE
// again ("wb0"). After the window closes, radiosim (an independent process) must hold what it
// holds stored: checked on its own log of what it received and how each opening of its port
// ended, not on what the window showed.
TEST_F(ReadoutSlow, ClosingTheWindowAfterTheReadOutLeavesARemoteARemote) {
  // The radiosim writes its own log, radio.log, which is checked after the window closes.
  RadiosimProcess radiosim({"--escape=unlimited", "--serial=000001"}, "radio.log");
  readOutOf(radiosim);
  ASSERT_TRUE(result.usable());
  EXPECT_EQ(ui->StaticTextRemote->text(), "REMOTE");
  // The window is closed before the port, and the radiosim then notices the port's close by
  // itself.
  form->close();
  port().close();
  // Radiosim logs what each read brought, so a command may share its line with the carriage
  // returns around it: the last line that received `command`.
  const auto lastReceived = [](const std::string& log, const std::string& command) {
    std::size_t found = std::string::npos;
    for (std::size_t at = log.find("received \""); at != std::string::npos;
         at = log.find("received \"", at + 1))
      if (log.substr(at, log.find('\n', at) - at).find(command) != std::string::npos) found = at;
    return found;
  };
  // Radiosim notices the close on its own time; 30 s only bounds a hang.
  std::string log;
  // 1500 tries of 20 ms bound the wait at 30 s. The loop ends early once "port closed" appears
  // after the last "wb1".
  for (int i = 0; i < 1500; ++i) {
    log = readRaw("radio.log");
    const auto check = lastReceived(log, "wb1");
    if (check != std::string::npos && log.find("port closed", check) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto check = lastReceived(log, "wb1");
  ASSERT_NE(check, std::string::npos) << "the CTS check ran on the radio\n" << log;
  const auto remoteAgain = lastReceived(log, "wb0");
  // The radio must have received "wb0" after the last "wb1", and must not report running unstored
  // values.
  EXPECT_TRUE(remoteAgain != std::string::npos && remoteAgain > check) << log;
  EXPECT_NE(log.find("port closed", check), std::string::npos) << log;
  EXPECT_EQ(log.find("running unstored"), std::string::npos) << log;
}

// The radiosim's model 4, unit 1 and serial 00ABCD are read as a 6350 of family 2 on a BASE, with
// the serial shown in pairs.
TEST_F(ReadoutSlow, EndToEndThroughTheRealBackendAgainstRadiosim) {
  RadiosimProcess radiosim({"--model=4", "--unit=1", "--serial=00ABCD"});
  readOutOf(radiosim);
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
