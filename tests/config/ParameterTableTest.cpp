// SPDX-License-Identifier: Apache-2.0
// The parameter table: what each parameter takes on the radio at hand (the values of --set, the
// CSV and the settings file), and how the table finds its parameters.
#include <gtest/gtest.h>

#include <set>

#include "ParameterTable.h"
#include "ReadRadio.h"

namespace {
// Point-MultiPoint on family 1, so that Point-Point is a change.
RadioConfig readRadio(int model, int family, bool protocolCommand = true) {
  // The fourth value is 0 with the protocol command and -1 without it, the value a radio lacking
  // the command confirms.
  return ReadRadio({model, family, kRemote, protocolCommand ? 0 : -1}, [](RadioConfig& c) {
    if (c.RadioFamily == 1) c.routerMode.take(0);
  });
}

// One row holds the radio to read, the parameter name and value to set, and whether SetEditedValue
// should take the value.
struct Case {
  const char* what;
  int model, family;
  bool protocolCommand;
  const char* name;
  int value;
  bool taken;
};
}  // namespace

// Each row reads a fresh radio, so one row's edit cannot leak into the next. The copy made before
// the edit shows that a refused value leaves the edited value as it was. Taken values must also
// count as changed, so each taken value differs from what the radio confirmed.
TEST(ParameterTable, TakeWhatTheRadioAtHandAllowsAndNothingElse) {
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
  for (const Case& k : cases) {
    RadioConfig c = readRadio(k.model, k.family, k.protocolCommand);
    const RadioConfig before = c;
    const Parameter* p = FindParameter(k.name);
    ASSERT_NE(p, nullptr) << k.name;
    EXPECT_EQ(SetEditedValue(c, *p, k.value), k.taken) << k.what;
    if (k.taken) {
      EXPECT_EQ(EditedValue(c, *p), k.value) << k.what;
      EXPECT_TRUE(Changed(c, p->field)) << k.what;
    } else {
      EXPECT_EQ(EditedValue(c, *p), EditedValue(before, *p)) << k.what;
    }
  }
}

// Two edits on one configuration touch only their own settings. The network number keeps its
// confirmed value, and the router mode keeps the 0 that readRadio took on family 1.
TEST(ParameterTable, OneValueLeavesTheOtherEditsAsTheyWere) {
  RadioConfig c = readRadio(6310, 1);
  ASSERT_TRUE(SetEditedValue(c, *FindParameter("power"), 0));
  ASSERT_TRUE(SetEditedValue(c, *FindParameter("hop_duration"), 120));
  EXPECT_EQ(c.power.edited, 0);
  EXPECT_EQ(c.hopDuration.edited, 120);
  EXPECT_EQ(c.networkNumber.edited, c.networkNumber.confirmed);
  EXPECT_EQ(c.routerMode.edited, 0);
}

// Values with no label, such as protocol mode 10 or any network number, give an empty text.
TEST(ParameterTable, ValuesReadAsTheWindowShowsThem) {
  const RadioConfig c = readRadio(420, 2);
  const struct {
    const char* name;
    int value;
    const char* text;
  } rows[] = {{"protocol_mode", 5, "Mode 0A"},
              {"protocol_mode", 10, ""},
              {"power", 2, "500mW"},
              {"unit_type", 3, "ROOT"},
              {"range", 0, "0 Miles"},
              {"range", 2, "2 to 4 Miles"},
              {"serial_protocol", 2, "DNP3"},
              {"router_mode", 0, "Point-MultiPoint"},
              {"serial_port_settings", 8, "7-O-1"},
              {"network_number", 7, ""}};
  for (const auto& r : rows)
    EXPECT_EQ(ValueText(c, *FindParameter(r.name), r.value), r.text) << r.name << " " << r.value;
}

// The size check and the loop cover Field values 0 through EscapeSeq, one row each, in enum order.
// The set of member addresses on one RadioConfig fails if two rows point at the same Setting.
TEST(ParameterTable, EveryFieldHasItsOwnRowAndItsOwnSetting) {
  ASSERT_EQ(Parameters().size(), static_cast<std::size_t>(Field::EscapeSeq) + 1);
  const RadioConfig c;
  std::set<const Setting*> settings;
  for (int i = 0; i <= static_cast<int>(Field::EscapeSeq); ++i) {
    const Parameter& p = ParameterOf(static_cast<Field>(i));
    EXPECT_EQ(p.field, static_cast<Field>(i)) << p.name;
    EXPECT_TRUE(settings.insert(&(c.*p.setting)).second) << p.name << " shares its setting";
  }
}

// find_first_not_of returns npos only when every character is a lowercase ASCII letter or an
// underscore, so digits and capitals fail.
TEST(ParameterTable, NamesAreLowerSnakeCaseAndUnique) {
  std::set<std::string> seen;
  for (const Parameter& p : Parameters()) {
    const std::string name = p.name;
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << name;
  }
}
