// Values of --set and the CSV on a radio that was read: what its model and family take.
#include <gtest/gtest.h>

#include "Parameters.h"

namespace {
// A radio as the read-out leaves it: every parameter read, 9600 bit/s.
RadioConfig readRadio(int model, int family, bool protocolCommand = true) {
  // Builds a radio the way the cases need it: model and family as given, routerRead true only for
  // family 1, and the read and session flags set. The cases rely on this, for example router_mode
  // is taken on family 1 and refused on family 2.
  RadioConfig c;
  c.RadioModel = model;
  c.RadioFamily = family;
  c.identityRead = true;
  c.routerRead = family == 1;
  c.SessionActive = true;
  // Each listed setting is given 0 through take. A refused case can then compare its edited value
  // with a copy made before the edit.
  for (Setting* s : {&c.networkNumber, &c.networkKey, &c.roamingMode, &c.transmitDelay,
                     &c.frequency, &c.power, &c.redundantTransmit, &c.banner, &c.escapeSeq,
                     &c.baseDCD, &c.protocolMode, &c.accessMode, &c.repeaterNetwork})
    s->take(0);
  // A REMOTE with a hop duration of 90 and these packet and slot values. Only the value a case
  // offers differs from this start, for example hop 40 taken on a 6310 and refused on a 420.
  c.unitType.take(kRemote);
  c.hopDuration.take(90);
  c.maximumPacket.take(32);
  c.minimumPacket.take(1);
  c.baseSlot.take(8);
  c.packetRetry.take(4);
  c.numberofRemotes.take(8);
  // Only a 6310 is given a range value. The cases take range on a 6310 and refuse it on a 6350.
  if (model == 6310) c.range.take(0);
  c.confirmedBaudRate = 9600;
  c.baudRateText = "9600";
  // With protocolCommand false, the serial port setting and the confirmed protocol flags stay
  // unset. The cases then expect 1200 bit/s on a 420 and serial_protocol to be refused.
  if (protocolCommand) {
    c.serialPortSettings.take(0);
    c.confirmedTransparent = 1;
    c.confirmedModbus = c.confirmedDnp3 = 0;
    c.transparentChecked = true;
  }
  c.confirmedPointMultiPoint = 1;
  c.pointMultiPointChecked = true;
  return c;
}

// One row holds what readRadio is given (model, family, protocolCommand), the parameter's name,
// the value offered and whether SetEditedValue must take it.
struct Case {
  const char* what;
  int model, family;
  bool protocolCommand;
  const char* name;
  int value;
  bool taken;
};
}  // namespace

TEST(CliParameters, TakeWhatTheRadioAtHandAllowsAndNothingElse) {
  const Case cases[] = {
      {"network 62 on a 6310", 6310, 1, true, "network_number", 62, true},
      {"network 40 beyond a 420's 32", 420, 2, true, "network_number", 40, false},
      {"network 31 on a 420", 420, 2, true, "network_number", 31, true},
      {"range on the 6310", 6310, 1, true, "range", 12, true},
      {"no range on a 6350", 6350, 1, true, "range", 1, false},
      {"ROOT on family 1", 6310, 1, true, "unit_type", 3, false},
      {"ROOT on family 2", 420, 2, true, "unit_type", 3, true},
      {"hop below a 420's 54", 420, 2, true, "hop_duration", 40, false},
      {"hop 40 on a 6310", 6310, 1, true, "hop_duration", 40, true},
      {"500mW only on the 420", 6310, 1, true, "power", 2, false},
      {"250mW on a 6350", 6350, 2, true, "power", 2, true},
      {"1200 bit/s on a 420 without the protocol command", 420, 2, false, "baud_rate", 1200, false},
      {"1200 bit/s on a 420 with it", 420, 2, true, "baud_rate", 1200, true},
      {"a rate no radio has", 6310, 1, true, "baud_rate", 1300, false},
      {"DNP3 on family 1", 6310, 1, true, "serial_protocol", 2, true},
      {"no protocol command", 6310, 1, false, "serial_protocol", 1, false},
      {"Point-Point on family 1", 6310, 1, true, "router_mode", 1, true},
      {"no router mode on family 2", 420, 2, true, "router_mode", 1, false},
      {"access mode on family 2", 6350, 2, true, "access_mode", 3, true},
      {"no access mode on family 1", 6350, 1, true, "access_mode", 3, false},
      {"packet retries, kept in no file", 6310, 1, true, "packet_retry", 9, true},
  };
  // Each case starts from a fresh radio. before is copied ahead of the edit, so a refusal is
  // checked as leaving EditedValue exactly as it was.
  for (const Case& k : cases) {
    RadioConfig c = readRadio(k.model, k.family, k.protocolCommand);
    const RadioConfig before = c;
    const Parameter* p = FindParameter(k.name);
    ASSERT_NE(p, nullptr) << k.name;
    EXPECT_EQ(SetEditedValue(c, *p, k.value), k.taken) << k.what;
    if (k.taken) {
      EXPECT_EQ(EditedValue(c, *p), k.value) << k.what;
      // A taken value must also show as changed on the parameter's field, not only as the edited
      // value.
      EXPECT_TRUE(Changed(c, p->field)) << k.what;
    } else {
      EXPECT_EQ(EditedValue(c, *p), EditedValue(before, *p)) << k.what;
    }
  }
}

// Two edits in a row each land on their own setting's edited value, and networkNumber keeps the 0
// that readRadio gave it.
TEST(CliParameters, OneValueLeavesTheOtherEditsAsTheyWere) {
  RadioConfig c = readRadio(6310, 1);
  ASSERT_TRUE(SetEditedValue(c, *FindParameter("power"), 0));
  ASSERT_TRUE(SetEditedValue(c, *FindParameter("hop_duration"), 120));
  EXPECT_EQ(c.power.edited, 0);
  EXPECT_EQ(c.hopDuration.edited, 120);
  EXPECT_EQ(c.networkNumber.edited, 0);
}

// The edit to 5 is followed by FollowProtocolModeItem. Only after that call must protocolModeText
// have gone from the seeded "Mode 00" to "Mode 0A".
TEST(CliParameters, ProtocolModeCarriesTheItemsCodeForTheApplyPass) {
  RadioConfig c = readRadio(6310, 1);
  c.protocolModeText = "Mode 00";
  ASSERT_TRUE(SetEditedValue(c, *FindParameter("protocol_mode"), 5));
  FollowProtocolModeItem(c);
  EXPECT_EQ(c.protocolModeText, "Mode 0A");
}

TEST(CliParameters, NamesAreLowerSnakeCaseAndUnique) {
  std::set<std::string> seen;
  // insert's second is false on a duplicate name. find_first_not_of gives npos only when the name
  // holds nothing but lowercase letters and underscores.
  for (const Parameter& p : Parameters()) {
    const std::string name = p.name;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << name;
  }
}
