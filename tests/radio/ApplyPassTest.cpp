// SPDX-License-Identifier: Apache-2.0
// The apply pass against a scripted radio: command order, argument formats, reply checks,
// the failure guards and the rate change.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "ApplyPass.h"

namespace {

// A radio that answers every write with its argument as it would verify it, unless the test
// scripts another reply. Everything the pass does on the line is recorded in order.
struct ScriptedRadio {
  // Each entry is prefixed by how it went out: "send" for a command through the exchange, "raw"
  // for bytes written directly, and "rate" for a port rate change.
  std::vector<std::string> line;  // "send x", "raw x", "rate n"
  // A reply scripted here for an exact command replaces the natural reply; an empty string stands
  // for no reply at all.
  std::map<std::string, std::string> replies;
  // Keeps whatever followed "sd" in the last raw write, so that a later "sd?" is answered with the
  // divisor the pass really wrote.
  std::string divisor;
  // Starts at 9600, the rate that Remote6310 reads out.
  int portRate = 9600;
  ApplyLink link;

  // The callbacks capture this, so a ScriptedRadio must stay where it was built: a copy's link
  // would still record into the original. The pause and buffer callbacks do nothing, so no real
  // time passes.
  ScriptedRadio() {
    link.send = [this](const std::string& c) {
      line.push_back("send " + c);
      if (auto it = replies.find(c); it != replies.end()) return it->second;
      return naturalReply(c);
    };
    link.writeRaw = [this](const std::string& b) {
      line.push_back("raw " + b);
      // For example, a raw "sd11" leaves the divisor "11".
      if (b.starts_with("sd")) divisor = b.substr(2);
    };
    link.pause = [](int) {};
    link.emptyReceiveBuffer = [] {};
    link.portRate = [this] { return portRate; };
    link.setPortRate = [this](int r) {
      line.push_back("rate " + std::to_string(r));
      portRate = r;
    };
  }
  // The reply a radio gives when it takes a write. "m>" gives "OK" and "sd?" gives the stored
  // divisor. A "qp" command gets "0" before its argument, so "qp1" gives "01". Any other command
  // drops its two-letter prefix and upper-cases the rest: "wn0A" gives "0A", "wd3f" gives "3F" and
  // "wb1" gives "1".
  std::string naturalReply(const std::string& c) const {
    if (c == "m>") return "OK";
    if (c == "sd?") return divisor;
    if (c.starts_with("qp")) return "0" + c.substr(2);
    std::string arg = c.substr(2);
    for (char& ch : arg) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return arg;
  }
  // The commands sent through the exchange, without the pass's fixed opening.
  std::vector<std::string> sent() const {
    // Only "send" entries are kept, so the opening raw CR, other raw writes and rate changes never
    // show in the compared lists.
    std::vector<std::string> s;
    for (const auto& l : line)
      if (l.starts_with("send ")) s.push_back(l.substr(5));
    return s;
  }
};

using Cmds = std::vector<std::string>;

// A parameter as the read-out leaves it, then edited.
Setting Val(int confirmed, int edited) {
  // Val(0, 5) stands for a value read out as 0 and then edited to 5, which the pass sees as a
  // change.
  Setting v;
  v.take(confirmed);
  v.edited = edited;
  return v;
}

// A family-1 model-6310 REMOTE at 9600 bit/s, transparent, Point-MultiPoint, nothing changed.
RadioConfig Remote6310() {
  // A baseline in which no setting is changed: every field is read through take, and edited is
  // left equal where Val is used. The rows that edit a single field and see only that one command
  // before "m>" depend on this.
  RadioConfig s;
  s.RadioModel = 6310;
  s.RadioFamily = 1;
  // configMode starts true, as after a read-out, so the first pass finds the radio awake and does
  // not need to wake it.
  s.identityRead = true;
  s.configMode = true;
  for (Setting* v : {&s.protocolMode,
                     &s.networkNumber,
                     &s.repeaterNetwork,
                     &s.networkKey,
                     &s.roamingMode,
                     &s.serialPortSettings,
                     &s.accessMode,
                     &s.transmitDelay,
                     &s.maximumPacket,
                     &s.minimumPacket,
                     &s.baseSlot,
                     &s.packetRetry,
                     &s.frequency,
                     &s.power,
                     &s.range,
                     &s.numberofRemotes,
                     &s.redundantTransmit,
                     &s.banner,
                     &s.escapeSeq,
                     &s.baseDCD})
    v->take(0);
  s.unitType = Val(kRemote, kRemote);
  s.routerMode.take(0);      // Point-MultiPoint
  s.serialProtocol.take(0);  // Transparent
  s.baudRate.take(9600);
  s.hopDuration = Val(144, 144);
  return s;
}

// A copy of the baseline with another model and family. Only family 2 reads its router mode as 1
// (Standard Mode); family 1 keeps 0 (Point-MultiPoint).
RadioConfig Model(int model, int family) {
  RadioConfig s = Remote6310();
  s.RadioModel = model;
  s.RadioFamily = family;
  if (family == 2) {
    s.routerMode.take(1);  // Standard Mode
  }
  return s;
}

}  // namespace

// At least two hex digits, more when the value needs them: 287 is 0x11F.
TEST(ApplyFormats, Hex2HasTwoUpperCaseDigitsAtLeast) {
  EXPECT_EQ(Hex2(0), "00");
  EXPECT_EQ(Hex2(9), "09");
  EXPECT_EQ(Hex2(10), "0A");
  EXPECT_EQ(Hex2(255), "FF");
  EXPECT_EQ(Hex2(287), "11F");
}

// With protocol true, the low rate stays within two digits (420 and 6350 at 1200 give FF), while
// protocol false lets the same rates reach 11F and 17F.
TEST(ApplyFormats, BaudDivisorByModel) {
  struct Row {
    int model, rate;
    bool protocol;
    const char* arg;
  };
  const Row rows[] = {
      {6310, 9600, true, "17"},   {6311, 9600, true, "17"},   {420, 9600, true, "23"},
      {6350, 9600, true, "2F"},   {6310, 115200, true, "01"}, {420, 115200, true, "02"},
      {6350, 115200, true, "03"}, {420, 1200, true, "FF"},    {420, 1200, false, "11F"},
      {6350, 1200, true, "FF"},   {6350, 1200, false, "17F"}, {6310, 1200, true, "BF"},
      {6310, 14400, false, "0F"},
  };
  // On a failure, the model and rate of the row are streamed with it.
  for (const Row& r : rows)
    EXPECT_EQ(Hex2(BaudDivisor(r.model, r.rate, r.protocol)), r.arg) << r.model << " " << r.rate;
}

// Each row changes one field on the given model and family. It expects exactly that write, then
// "m>", the field alone in verified, and a raw CR as the very first thing on the line. Arguments
// go through Hex2: network 10 is 0A, hop 30 is 1E, base slot 52 is 34, max packet 208 is D0,
// remotes 62 is 3E.
TEST(ApplyPass, EachChangedParameterSendsOneVerifiedWriteThenStores) {
  struct Row {
    const char* what;
    int model, family;
    void (*change)(RadioConfig&);
    const char* command;
    Field field;
  };
  // The band is not always sent as chosen: on a 6310, band 1 goes out as 02 and band 4 as 01,
  // while a 6350's band 6 goes out as 06. Range 1 is sent as 0A (10) and range 12 as E6 (230).
  // Escape edited to 1 gives zc02, and edited back to 0 from 1 gives zc01.
  const Row rows[] = {
      {"network 10", 6310, 1, [](RadioConfig& s) { s.networkNumber.edited = 10; }, "wn0A",
       Field::NetworkNumber},
      {"repeater network", 420, 2, [](RadioConfig& s) { s.repeaterNetwork.edited = 5; }, "wo05",
       Field::RepeaterNetwork},
      {"key", 6310, 1, [](RadioConfig& s) { s.networkKey.edited = 255; }, "wlFF",
       Field::NetworkKey},
      {"roaming", 6310, 1, [](RadioConfig& s) { s.roamingMode.edited = 1; }, "wg01",
       Field::RoamingMode},
      {"char format", 6310, 1, [](RadioConfig& s) { s.serialPortSettings.edited = 3; }, "qs03",
       Field::SerialPortSettings},
      {"protocol mode", 6310, 1, [](RadioConfig& s) { s.protocolMode.edited = 5; }, "sp0A",
       Field::ProtocolMode},
      {"access mode", 6350, 2, [](RadioConfig& s) { s.accessMode.edited = 2; }, "wa02",
       Field::AccessMode},
      {"transmit delay", 6310, 1, [](RadioConfig& s) { s.transmitDelay.edited = 9; }, "pt09",
       Field::TransmitDelay},
      {"max packet", 420, 2, [](RadioConfig& s) { s.maximumPacket.edited = 208; }, "plD0",
       Field::MaximumPacket},
      {"min packet", 6310, 1, [](RadioConfig& s) { s.minimumPacket.edited = 212; }, "pkD4",
       Field::MinimumPacket},
      {"base slot", 6310, 1, [](RadioConfig& s) { s.baseSlot.edited = 52; }, "pw34",
       Field::BaseSlot},
      {"retries", 6310, 1, [](RadioConfig& s) { s.packetRetry.edited = 255; }, "prFF",
       Field::PacketRetry},
      {"hop", 6310, 1, [](RadioConfig& s) { s.hopDuration.edited = 30; }, "ph1E",
       Field::HopDuration},
      {"6310 band 1", 6310, 1, [](RadioConfig& s) { s.frequency.edited = 1; }, "pe02",
       Field::Frequency},
      {"6310 band 4", 6310, 1, [](RadioConfig& s) { s.frequency.edited = 4; }, "pe01",
       Field::Frequency},
      {"6350 band 6", 6350, 1, [](RadioConfig& s) { s.frequency.edited = 6; }, "pe06",
       Field::Frequency},
      {"power", 420, 1, [](RadioConfig& s) { s.power.edited = 2; }, "wp02", Field::Power},
      {"range 1", 6310, 1, [](RadioConfig& s) { s.range.edited = 1; }, "dx0A", Field::Range},
      {"range 12", 6310, 1, [](RadioConfig& s) { s.range.edited = 12; }, "dxE6", Field::Range},
      {"remotes", 6310, 1, [](RadioConfig& s) { s.numberofRemotes.edited = 62; }, "pn3E",
       Field::NumberofRemotes},
      {"arq", 6310, 1, [](RadioConfig& s) { s.redundantTransmit.edited = 1; }, "px01",
       Field::RedundantTransmit},
      {"banner", 6310, 1, [](RadioConfig& s) { s.banner = Val(1, 0); }, "zb00", Field::Banner},
      {"escape unlimited", 6310, 1, [](RadioConfig& s) { s.escapeSeq.edited = 1; }, "zc02",
       Field::EscapeSeq},
      {"escape once", 6310, 1, [](RadioConfig& s) { s.escapeSeq = Val(1, 0); }, "zc01",
       Field::EscapeSeq},
      {"base dcd", 6310, 1, [](RadioConfig& s) { s.baseDCD.edited = 1; }, "ww01", Field::BaseDCD},
  };
  // The row's own edit goes in after Model, so each row sees exactly one changed field.
  for (const Row& r : rows) {
    RadioConfig s = Model(r.model, r.family);
    r.change(s);
    ScriptedRadio radio;
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_FALSE(result.failed) << r.what;
    EXPECT_EQ(radio.sent(), (Cmds{r.command, "m>"})) << r.what;
    EXPECT_EQ(result.verified, std::set<Field>{r.field}) << r.what;
    // The pass opens with a raw CR before any command; sent() leaves that out, so it is checked on
    // the full line here.
    EXPECT_EQ(radio.line.front(), "raw \r") << r.what;
  }
}

// Every edit here is one that a family-1 6350 cannot take, so nothing is written and the pass
// still ends with "m>" without failing.
TEST(ApplyPass, ParametersTheRadioLacksAreNotSent) {
  RadioConfig s = Model(6350, 1);
  s.range.edited = 3;            // no distance on a 6350
  s.repeaterNetwork.edited = 4;  // family 2 only
  s.accessMode.edited = 1;       // family 2 only
  // A protocol that read as -1 means the protocol command is missing, and the char format needs
  // that command, so its edit is skipped too.
  s.serialProtocol = Setting{.confirmed = -1, .edited = -1};
  s.serialPortSettings.edited = 2;  // needs the protocol command
  s.baseDCD.refuse();               // the radio has no base DCD command
  ScriptedRadio radio;
  EXPECT_FALSE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), Cmds{"m>"});
}

// Only the exact "0A" verifies "wn0A". A lower-case echo, an empty reply, "Error" and a trailing
// space all fail, leave the confirmed 0 in place and hold back "m>".
TEST(ApplyPass, OnlyTheExactArgumentVerifies) {
  for (const char* reply : {"0a", "", "Error", "0A "}) {
    RadioConfig s = Remote6310();
    s.networkNumber.edited = 10;
    ScriptedRadio radio;
    radio.replies["wn0A"] = reply;
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_TRUE(result.failed) << reply;
    EXPECT_EQ(s.networkNumber.confirmed, 0) << reply;
    EXPECT_EQ(radio.sent(), Cmds{"wn0A"}) << "no m> after a failure; reply " << reply;
  }
}

// Going from remote to base also writes roaming and range to 0 after "wb1", although neither was
// edited, and confirms them as 0.
TEST(ApplyPass, RemoteToBaseAlsoClearsRoamingAndRange) {
  RadioConfig s = Remote6310();
  s.unitType.edited = kBase;
  s.roamingMode = Val(1, 1);
  s.range = Val(3, 3);
  ScriptedRadio radio;
  const ApplyResult result = RunApplyPass(s, radio.link);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(radio.sent(), (Cmds{"wb1", "wg00", "dx00", "m>"}));
  EXPECT_EQ(s.unitType.confirmed, kBase);
  EXPECT_EQ(s.roamingMode.confirmed, 0);
  EXPECT_EQ(s.range.confirmed, 0);
  EXPECT_EQ(s.routerMode.confirmed, 0) << "family 1 keeps its router mode";
}

// On family 2, the target unit type picks the wb digit: remote 0, base 1, repeater 2, root 3. The
// router mode is confirmed with no command of its own: 1 for remote and base, 0 for repeater and
// root.
TEST(ApplyPass, Family2UnitTypesSetTheStandardRepeaterFlags) {
  struct Row {
    int from, to;
    const char* command;
    int standard;  // 1 Standard Mode, 0 Repeater Mode
  };
  const Row rows[] = {{kRemote, kRoot, "wb3", 0},
                      {kRemote, kRepeater, "wb2", 0},
                      {kRepeater, kRemote, "wb0", 1},
                      {kRoot, kBase, "wb1", 1}};
  for (const Row& r : rows) {
    RadioConfig s = Model(6350, 2);
    s.unitType = Val(r.from, r.to);
    ScriptedRadio radio;
    EXPECT_FALSE(RunApplyPass(s, radio.link).failed) << r.command;
    EXPECT_EQ(radio.sent(), (Cmds{r.command, "m>"}));
    EXPECT_EQ(s.routerMode.confirmed, r.standard) << r.command;
  }
}

// Switching to Point-MultiPoint writes wd first, then wu0, then px01, and confirms ARQ as 1
// although ARQ was never edited.
TEST(ApplyPass, PointMultiPointOnABaseUsesWd3fAndDisablesArq) {
  for (int unit : {kBase, kRemote}) {
    RadioConfig s = Remote6310();
    s.unitType = Val(unit, unit);
    s.routerMode = Val(1, 0);  // Point-Point to Point-MultiPoint
    ScriptedRadio radio;
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_FALSE(result.failed);
    // The wd argument depends only on the unit type: 3f on a base, 30 on a remote.
    const char* wd = unit == kBase ? "wd3f" : "wd30";
    EXPECT_EQ(radio.sent(), (Cmds{wd, "wu0", "px01", "m>"})) << unit;
    EXPECT_EQ(s.routerMode.confirmed, 0);
    EXPECT_EQ(s.redundantTransmit.confirmed, 1);
  }
}

// Point-Point sends wd30, then wu1, then px00 to turn ARQ back off.
TEST(ApplyPass, PointPointRestoresArq) {
  RadioConfig s = Remote6310();
  s.redundantTransmit = Val(1, 1);
  s.routerMode.edited = 1;  // Point-Point
  ScriptedRadio radio;
  EXPECT_FALSE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), (Cmds{"wd30", "wu1", "px00", "m>"}));
  EXPECT_EQ(s.routerMode.confirmed, 1);
}

// In Modbus, the pass rewrites the edited router mode to 0 and ARQ to 0, and sends wu0 ahead of
// wd30, the reverse of the switch order above.
TEST(ApplyPass, ARadioInModbusKeepsItsProtocolRouting) {
  RadioConfig s = Remote6310();
  s.serialProtocol.take(1);   // Modbus
  s.routerMode = Val(-1, 1);  // the radio's routing matched neither mode; Point-Point chosen
  ScriptedRadio radio;
  EXPECT_FALSE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), (Cmds{"wu0", "wd30", "m>"}));
  EXPECT_EQ(s.routerMode.edited, 0) << "Point-MultiPoint";
  EXPECT_EQ(s.routerMode.confirmed, 0);
  EXPECT_EQ(s.redundantTransmit.edited, 0);
}

// Family 1 follows qp with wd30 and wu0. Family 2 sends only qp for Modbus, and nothing for DNP3,
// where the confirmed value stays 0 and the pass still does not fail.
TEST(ApplyPass, SerialProtocolSwitches) {
  struct Row {
    const char* what;
    int model, family;
    int chosen;  // 1 Modbus, 2 DNP3
    Cmds sent;
    int confirmed;
  };
  const Row rows[] = {
      {"modbus family 1", 6310, 1, 1, {"qp1", "wd30", "wu0", "m>"}, 1},
      {"dnp3 family 1", 6310, 1, 2, {"qp2", "wd30", "wu0", "m>"}, 2},
      {"modbus family 2", 420, 2, 1, {"qp1", "m>"}, 1},
      {"dnp3 family 2 sends nothing", 420, 2, 2, {"m>"}, 0},
  };
  for (const Row& r : rows) {
    RadioConfig s = Model(r.model, r.family);
    s.serialProtocol.edited = r.chosen;
    // The ASSERT makes sure each row really counts as a change, so a row that sends nothing is
    // tested for that reason and not by accident.
    ASSERT_TRUE(Changed(s, Field::SerialProtocol)) << r.what;
    ScriptedRadio radio;
    EXPECT_FALSE(RunApplyPass(s, radio.link).failed) << r.what;
    EXPECT_EQ(radio.sent(), r.sent) << r.what;
    EXPECT_EQ(s.serialProtocol.confirmed, r.confirmed) << r.what;
  }

  // Going back to Transparent sends only "qp0", with no routing commands.
  RadioConfig back = Remote6310();
  back.serialProtocol = Val(1, 0);  // Modbus back to Transparent
  ScriptedRadio radio;
  EXPECT_FALSE(RunApplyPass(back, radio.link).failed);
  EXPECT_EQ(radio.sent(), (Cmds{"qp0", "m>"}));
  EXPECT_EQ(back.serialProtocol.confirmed, 0);

  // A confirmed value of -1 marks the protocol command as missing, so even an edited protocol
  // sends nothing; the result is not checked here.
  RadioConfig unsupported = Remote6310();
  unsupported.serialProtocol = Setting{.confirmed = -1, .edited = 1};
  // a radio without the protocol command gets none
  ScriptedRadio quiet;
  RunApplyPass(unsupported, quiet.link);
  EXPECT_EQ(quiet.sent(), Cmds{"m>"});
}

// The network write is refused, yet wd30, the power write and the banner write still go out, and
// power and banner are verified. Band, range, escape and the wu0/px switch are held back, and so
// is "m>".
TEST(ApplyPass, AnEarlierFailureHoldsBackBandRangeEscapeAndArqSwitch) {
  RadioConfig s = Remote6310();
  s.networkNumber.edited = 3;
  s.routerMode = Val(1, 0);  // Point-Point to Point-MultiPoint
  s.frequency.edited = 2;
  s.range.edited = 2;
  s.escapeSeq.edited = 1;
  s.power.edited = 0;
  s.power.confirmed = 1;
  s.banner.edited = 1;
  ScriptedRadio radio;
  radio.replies["wn03"] = "Error";
  const ApplyResult result = RunApplyPass(s, radio.link);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(radio.sent(), (Cmds{"wn03", "wd30", "wp00", "zb01"}));
  EXPECT_EQ(result.verified, (std::set<Field>{Field::Power, Field::Banner}));
  EXPECT_EQ(s.frequency.confirmed, 0);
  // Without "wu0", the router mode keeps its confirmed 1.
  EXPECT_EQ(s.routerMode.confirmed, 1) << "router mode stays unconfirmed without its wu0";
}

// A band of 7 has no argument on a 6350, so it fails without a command while the banner still goes
// out. An edited baud rate of 0 fails with nothing sent at all, not even "m>".
TEST(ApplyPass, ItemsWithoutAnArgumentFailWithoutACommand) {
  RadioConfig s = Model(6350, 1);
  s.frequency.edited = 7;  // "Operate Radio in French band" on a 6350
  s.banner.edited = 1;
  ScriptedRadio radio;
  EXPECT_TRUE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), Cmds{"zb01"});

  RadioConfig text = Remote6310();
  text.baudRate.edited = 0;  // no listed rate chosen
  ScriptedRadio quiet;
  EXPECT_TRUE(RunApplyPass(text, quiet.link).failed);
  EXPECT_TRUE(quiet.sent().empty());
}

// The divisor goes out raw, between CRs, and the port switches to 19200 before "sd?" is asked. The
// "sd?" reply is the stored "11", which matches the raw write, so the rate verifies and "m>"
// follows.
TEST(ApplyPass, RateChangeWritesTheDivisorRawAndThePortFollows) {
  RadioConfig s = Model(420, 1);
  s.baudRate.edited = 19200;
  ScriptedRadio radio;
  const ApplyResult result = RunApplyPass(s, radio.link);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(radio.line, (Cmds{"raw \r", "raw \r", "raw sd11", "raw \r", "rate 19200", "raw \r",
                              "send sd?", "send m>"}));
  EXPECT_EQ(s.baudRate.confirmed, 19200);
  EXPECT_TRUE(result.verified.contains(Field::BaudRate));
}

// An empty reply to "sd?" fails the rate check. The port stays at 38400, while the confirmed rate
// keeps 9600.
TEST(ApplyPass, FailedRateCheckLeavesThePortAtTheNewRate) {
  RadioConfig s = Remote6310();
  s.baudRate.edited = 38400;
  ScriptedRadio radio;
  radio.replies["sd?"] = "";
  EXPECT_TRUE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.portRate, 38400);
  EXPECT_EQ(s.baudRate.confirmed, 9600);
}

// With defaults pending, a raw "m0" follows the opening CR. The rate goes from 19200 to 9600 with
// no sd command, and only after "m>" is the port moved to 9600. Remotes 62 is sent as pn3E.
TEST(ApplyPass, FactoryDefaultsStartWithM0AndSettleTheRateWithoutCommand) {
  RadioConfig s = Remote6310();
  s.DefaultsPending = true;
  s.baudRate = Val(19200, 9600);
  s.numberofRemotes = Val(10, 62);
  ScriptedRadio radio;
  radio.portRate = 19200;
  const ApplyResult result = RunApplyPass(s, radio.link);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(radio.line, (Cmds{"raw \r", "raw m0\r", "send pn3E", "send m>", "rate 9600"}))
      << "the port follows the radio's factory rate once it has left configuration mode";
  EXPECT_EQ(s.baudRate.confirmed, 9600);
  EXPECT_FALSE(s.DefaultsPending);
}

// The first pass fails on the empty hop reply but confirms the network number and the banner. The
// retry therefore sends only phC8 (200) and "m>".
TEST(ApplyPass, RetrySendsOnlyWhatIsStillChanged) {
  RadioConfig s = Remote6310();
  s.networkNumber.edited = 7;
  s.hopDuration.edited = 200;
  s.banner.edited = 1;
  ScriptedRadio radio;
  radio.replies["phC8"] = "";
  EXPECT_TRUE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), (Cmds{"wn07", "phC8", "zb01"}));

  ScriptedRadio retry;
  EXPECT_FALSE(RunApplyPass(s, retry.link).failed);
  EXPECT_EQ(retry.sent(), (Cmds{"phC8", "m>"}));
  EXPECT_EQ(s.hopDuration.confirmed, 200);
}

// The first pass starts with configMode true and does not wake the radio. Each "m>" clears
// configMode, so the second and third passes each wake it first: two wakes in all.
TEST(ApplyPass, ARadioOutOfConfigurationModeIsWokenFirstOnEveryPass) {
  RadioConfig s = Remote6310();
  int wakes = 0;
  ScriptedRadio radio;
  radio.link.wake = [&] {
    radio.line.push_back("wake");
    ++wakes;
    return true;
  };
  for (int hop : {100, 120, 140}) {
    s.hopDuration.edited = hop;
    radio.line.clear();
    EXPECT_FALSE(RunApplyPass(s, radio.link).failed) << hop;
    EXPECT_FALSE(s.configMode) << "m> leaves configuration mode";
    EXPECT_EQ(s.hopDuration.confirmed, hop);
  }
  EXPECT_EQ(wakes, 2) << "the first pass found the radio awake after the read-out";
  EXPECT_EQ(radio.line.front(), "wake");

  s.hopDuration.edited = 160;
  radio.line.clear();
  // A wake that fails stops the pass before anything at all is written, and the confirmed hop
  // stays at the last stored 140.
  radio.link.wake = [&] { return false; };
  EXPECT_TRUE(RunApplyPass(s, radio.link).failed);
  EXPECT_TRUE(radio.line.empty()) << "nothing goes to a radio that did not wake";
  EXPECT_EQ(s.hopDuration.confirmed, 140);
}

// A default Setting, which was never read, and a refused one are not counted as changed, whatever
// their edited value. The pass still sends "m>".
TEST(ApplyPass, AParameterThatWasNotReadIsNeverWritten) {
  RadioConfig s = Remote6310();
  s.hopDuration = Setting{};  // no reply to "ph?"
  s.hopDuration.edited = 30;  // whatever the track bar shows
  s.power.refuse();           // "Error" to "wp?"
  s.power.edited = 1;
  EXPECT_FALSE(Changed(s, Field::HopDuration));
  EXPECT_FALSE(AnyChanged(s));
  ScriptedRadio radio;
  EXPECT_FALSE(RunApplyPass(s, radio.link).failed);
  EXPECT_EQ(radio.sent(), Cmds{"m>"});
}

// A cancel that comes at some point of the pass: what it reports as done went to the radio, and
// the store goes out only when nothing was cancelled.
TEST(ApplyPass, ACancelledPassReportsOnlyWhatWentOutAndNeverStores) {
  // cancelAfter is the line length at which the cancel check starts answering true; SIZE_MAX is
  // never reached.
  struct Case {
    const char* what;
    bool defaults;
    std::size_t cancelAfter;  // entries on the line before the cancel; SIZE_MAX: never
    Cmds line;
    std::set<Field> verified;
    bool restored, stored;
  };
  const Case cases[] = {
      {"defaults, cancelled before anything", true, 0, {}, {}, false, false},
      {"defaults, cancelled right after m0",
       true,
       2,
       {"raw \r", "raw m0\r"},
       {Field::BaudRate},
       true,
       false},
      {"cancelled after the last write",
       false,
       3,
       {"raw \r", "send wn05", "send wp00"},
       {Field::NetworkNumber, Field::Power},
       false,
       false},
      {"never cancelled",
       false,
       SIZE_MAX,
       {"raw \r", "send wn05", "send wp00", "send m>"},
       {Field::NetworkNumber, Field::Power},
       false,
       true},
  };
  for (const Case& c : cases) {
    RadioConfig s = Remote6310();
    s.power = Val(1, 0);
    if (c.defaults) {
      s.DefaultsPending = true;
      s.baudRate.confirmed = 19200;  // the factory rate 9600 differs
    } else {
      s.networkNumber = Val(0, 5);
    }
    ScriptedRadio radio;
    // The check looks at how much is already on the line each time the pass asks, so the cancel
    // lands at a fixed point of the sequence.
    radio.link.cancelled = [&] { return radio.line.size() >= c.cancelAfter; };
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_EQ(radio.line, c.line) << c.what;
    EXPECT_EQ(result.verified, c.verified) << c.what;
    EXPECT_EQ(result.failed, !c.stored) << c.what;
    EXPECT_EQ(result.defaultsRestored, c.restored) << c.what;
    EXPECT_EQ(result.stored, c.stored) << c.what;
    // 9600 when the defaults were restored; otherwise 19200 in the defaults cases and the baseline
    // 9600 in the others.
    EXPECT_EQ(s.baudRate.confirmed, c.restored ? 9600 : c.defaults ? 19200 : 9600) << c.what;
  }
}

// A cancel can come after the pass's last look and before the store's CR went out: then the
// radio stored nothing, and the pass says so rather than reporting a store.
TEST(ApplyPass, AStoreWhoseCrNeverWentOutIsNotReportedStored) {
  // lastWentOut reports false only for "m>", and only when wentOut is false, so every other write
  // counts as sent.
  for (const bool wentOut : {true, false}) {
    RadioConfig s = Remote6310();
    s.networkNumber = Val(0, 5);
    ScriptedRadio radio;
    // back() is safe to call because at least the network write has been sent before any look at
    // lastWentOut.
    radio.link.lastWentOut = [&] { return radio.sent().back() != "m>" || wentOut; };
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_EQ(radio.sent().back(), "m>");
    EXPECT_EQ(result.stored, wentOut) << wentOut;
    EXPECT_EQ(result.failed, !wentOut) << wentOut;
    EXPECT_EQ(s.configMode, !wentOut) << "a radio that did not store is still listening";
    EXPECT_TRUE(result.verified.contains(Field::NetworkNumber));
  }
}

// A write whose reply did not come in time went out all the same: the radio may have taken it,
// so the pass names it as not confirmed. A refused one and one with the wrong reply did answer.
TEST(ApplyPass, AWriteWithoutAReplyInTimeIsNamedAsNotConfirmed) {
  // An empty scripted reply is a write with no reply in time, and it is listed in unconfirmed.
  // "Error" and "04" did answer, so they are not listed, but they still fail the pass.
  struct Case {
    const char* what;
    std::map<std::string, std::string> replies;
    Cmds unconfirmed;
  };
  const Case cases[] = {
      {"every write answered", {}, {}},
      {"no reply to the network number", {{"wn05", ""}}, {"wn05"}},
      {"no reply to either", {{"wn05", ""}, {"wp00", ""}}, {"wn05", "wp00"}},
      {"refused", {{"wn05", "Error"}}, {}},
      {"another value", {{"wn05", "04"}}, {}},
  };
  for (const Case& c : cases) {
    RadioConfig s = Remote6310();
    s.networkNumber = Val(0, 5);
    s.power = Val(1, 0);
    ScriptedRadio radio;
    radio.replies = c.replies;
    const ApplyResult result = RunApplyPass(s, radio.link);
    EXPECT_EQ(result.unconfirmed, c.unconfirmed) << c.what;
    // In every case, the pass fails exactly when a reply was scripted against the natural one.
    EXPECT_EQ(result.failed, !c.replies.empty()) << c.what;
  }
}
