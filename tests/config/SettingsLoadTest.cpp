// SPDX-License-Identifier: Apache-2.0
// Loading a settings text into the record: what changes, what a file from another radio
// cannot change, and texts that are no settings file at all.
#include <gtest/gtest.h>

#include "ParameterTable.h"
#include "ReadRadio.h"
#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
// A radio as the read-out leaves it; family 2 with a repeater network other than the 0 that a
// cut-short file loads as.
RadioConfig Read(const RadioShape& r) {
  // ReadRadio calls the callback on the freshly read config; only family-2 shapes get a repeater
  // network of 2.
  return ReadRadio(r, [&](RadioConfig& c) {
    if (r.family == 2) c.repeaterNetwork.take(2);
  });
}

// Every edited value, to see that nothing moved.
std::string Edited(const RadioConfig& c) {
  std::string t;
  // p.setting is a pointer to a RadioConfig member, so each parameter's edited value is appended
  // in Parameters() order, each followed by a comma.
  for (const Parameter& p : Parameters()) t += std::to_string((c.*p.setting).edited) + ",";
  return t;
}

// The snapshot with value `index` (1-based, as in the file) replaced.
std::string With(const RadioConfig& c, std::initializer_list<std::pair<int, const char*>> fields) {
  // The snapshot is consumed one comma-ended field at a time for kSettingsTextValues fields, and
  // any listed 1-based index has its field replaced. For example, With(c, {{23, "1"}}) rewrites
  // only the 23rd field. A field after the last counted one is dropped.
  std::string text = ConfigSnapshot(c), out;
  for (int i = 1; i <= kSettingsTextValues; ++i) {
    const auto comma = text.find(',');
    std::string value = text.substr(0, comma);
    text.erase(0, comma + 1);
    for (auto [index, replacement] : fields)
      if (index == i) value = replacement;
    out += value + ",";
  }
  return out;
}
}  // namespace

// Each shape loads its own snapshot with hopDuration refused, which is written as -1. The load
// must skip no parameter and leave no edited value different from its confirmed one.
TEST(SettingsLoad, ASnapshotLoadsBackOntoItsOwnRadioWithNothingChanged) {
  const RadioShape radios[] = {{6310, 1, kRemote, 0},   {6310, 1, kBase, 0},
                               {6311, 1, kRemote, -1},  {420, 2, kRoot, 0},
                               {6350, 2, kRepeater, 0}, {6350, 2, kBase, -1}};
  for (const RadioShape& r : radios) {
    RadioConfig c = Read(r);
    c.hopDuration.refuse();  // a parameter the radio gave no value for
    const std::string text = ConfigSnapshot(c);
    const SettingsLoad load = LoadSettingsText(c, text);
    EXPECT_TRUE(load.loaded) << r.model << " " << r.unitType;
    // skipped.front() is streamed only when the assertion fails, which is when skipped is not
    // empty.
    EXPECT_TRUE(load.skipped.empty()) << r.model << " " << load.skipped.front();
    EXPECT_FALSE(AnyChanged(c)) << r.model << " " << r.unitType;
  }
}

// Each family-2 file is loaded onto a radio showing a different unit type. The saved type is taken
// back, and routerMode becomes 0 for root or repeater files and 1 for base or remote files.
TEST(SettingsLoad, RootAndRepeaterFilesSelectTheirTypeAgainOnFamily2) {
  const struct {
    int saved, shown;
  } rows[] = {{kRoot, kBase}, {kRepeater, kRemote}, {kBase, kRepeater}, {kRemote, kRoot}};
  for (const auto& row : rows) {
    const std::string file = ConfigSnapshot(Read({420, 2, row.saved, 0}));
    RadioConfig c = Read({420, 2, row.shown, 0});
    ASSERT_TRUE(LoadSettingsText(c, file).loaded);
    EXPECT_EQ(c.unitType.edited, row.saved);
    const bool repeaterMode = row.saved == kRoot || row.saved == kRepeater;
    // The routerMode value is derived from the saved type, since the file's router flags depend on
    // it.
    EXPECT_EQ(c.routerMode.edited, repeaterMode ? 0 : 1) << row.saved << ": Standard or Repeater";
    EXPECT_TRUE(Changed(c, Field::UnitType));
  }
}

// Fields 1 and 2 set to "1,0" select a base. Fields 6 and 7 set to 0 and 1 pick Modbus. Fields 9
// and 10 set to 1 and 0 pick Point-Point. The rest go directly into network (3), rate (4), hop
// (14), banner (23) and maximum packet (27).
TEST(SettingsLoad, EachValueReachesItsParameter) {
  RadioConfig c = Read({});
  const SettingsLoad load = LoadSettingsText(c, With(c, {{2, "0"},
                                                         {1, "1"},
                                                         {3, "7"},
                                                         {4, "19200"},
                                                         {6, "0"},
                                                         {7, "1"},
                                                         {9, "1"},
                                                         {10, "0"},
                                                         {14, "200"},
                                                         {23, "1"},
                                                         {27, "150"}}));
  ASSERT_TRUE(load.loaded);
  EXPECT_TRUE(load.skipped.empty());
  EXPECT_EQ(c.unitType.edited, kBase);
  EXPECT_EQ(c.networkNumber.edited, 7);
  EXPECT_EQ(c.baudRate.edited, 19200);
  EXPECT_EQ(c.serialProtocol.edited, 1) << "Modbus";
  EXPECT_EQ(c.routerMode.edited, 1) << "Point-Point";
  EXPECT_EQ(c.hopDuration.edited, 200);
  EXPECT_EQ(c.banner.edited, 1);
  EXPECT_EQ(c.maximumPacket.edited, 150);
  EXPECT_EQ(c.hopDuration.confirmed, 90) << "only edited values change";
}

TEST(SettingsLoad, OnlyTheBannerDiffersSoOnlyTheBannerIsChanged) {
  RadioConfig c = Read({});
  ASSERT_TRUE(LoadSettingsText(c, With(c, {{23, "1"}})).loaded);
  EXPECT_TRUE(Changed(c, Field::Banner));
  // Setting the banner's edited value back to its confirmed one removes the only change, so the
  // load touched nothing else.
  c.banner.edited = c.banner.confirmed;
  EXPECT_FALSE(AnyChanged(c));
}

TEST(SettingsLoad, MinusOneAndAnEmptyUnitTypeLeaveTheParameterAsItIs) {
  RadioConfig c = Read({});
  c.hopDuration.edited = 100;  // the user's edit stays
  c.unitType.edited = kBase;
  // Field 14 set to -1 keeps the user's hop edit of 100. Panels "0,0" name no unit type, so the
  // kBase edit stays. A rate field of 0 still ends with 9600.
  ASSERT_TRUE(LoadSettingsText(c, With(c, {{1, "0"}, {2, "0"}, {14, "-1"}, {4, "0"}})).loaded);
  EXPECT_EQ(c.hopDuration.edited, 100);
  EXPECT_EQ(c.unitType.edited, kBase);
  EXPECT_EQ(c.baudRate.edited, 9600);
}

// For the family-2 root the text ends with the repeater network 2. Without its comma it is read as
// 0, and that counts as a change.
TEST(SettingsLoad, ALastValueWithoutItsCommaLoadsAsZero) {
  RadioConfig c = Read({420, 2, kRoot, 0});
  std::string text = ConfigSnapshot(c);
  text.pop_back();  // "...,2"
  ASSERT_TRUE(LoadSettingsText(c, text).loaded);
  EXPECT_EQ(c.repeaterNetwork.edited, 0);
  EXPECT_TRUE(Changed(c, Field::RepeaterNetwork));

  RadioConfig one = Read({});
  // Here the last field is -1. Cut the same way it would also read as 0, yet the load must skip
  // nothing and change nothing.
  text = ConfigSnapshot(one);  // "...,-1,"
  text.pop_back();
  const SettingsLoad load = LoadSettingsText(one, text);
  ASSERT_TRUE(load.loaded);
  EXPECT_TRUE(load.skipped.empty()) << "nothing the file holds was left out";
  EXPECT_FALSE(AnyChanged(one));
}

// The family-1 radio takes the network number 9 and names the four parameters it lacks in this
// order. Its unit type and router mode keep their read values.
TEST(SettingsLoad, AFamily2FileOnAFamily1RadioLoadsWhatTheRadioHasAndNamesTheRest) {
  RadioConfig other = Read({420, 2, kRoot, 0});
  other.networkNumber.take(9);
  const std::string file = ConfigSnapshot(other);
  RadioConfig c = Read({6310, 1, kRemote, 0});
  const SettingsLoad load = LoadSettingsText(c, file);
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.skipped, (std::vector<std::string>{"Unit Type", "Point-Point / Point-MultiPoint",
                                                    "Access Mode", "Repeater Network Number"}));
  EXPECT_EQ(c.unitType.edited, kRemote);
  EXPECT_EQ(c.routerMode.edited, 1) << "Repeater Mode does not become Point-MultiPoint";
  EXPECT_EQ(c.networkNumber.edited, 9);
  for (Field f : {Field::UnitType, Field::RouterMode, Field::AccessMode, Field::RepeaterNetwork})
    EXPECT_FALSE(Changed(c, f));
}

// The skipped names appear in this fixed order, not in the order the replacements were listed, and
// no value is changed.
TEST(SettingsLoad, ValuesAnotherModelAllowsAreLeftAndNamed) {
  // Values a 6310 has and a 420 has not: network 50, hop 40, base slot 50, the French band,
  // a range.
  RadioConfig c = Read({420, 1, kRemote, 0});
  const SettingsLoad load =
      LoadSettingsText(c, With(c, {{3, "50"}, {14, "40"}, {13, "50"}, {16, "4"}, {20, "2"}}));
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.skipped,
            (std::vector<std::string>{"Network Number", "Base Slot", "Hop Duration",
                                      "Frequency Operating Range", "Range Optimization"}));
  EXPECT_FALSE(AnyChanged(c));

  // On this shape, a rate of 1200 is skipped and named as BaudRate.
  RadioConfig slow = Read({420, 1, kRemote, -1});
  EXPECT_EQ(LoadSettingsText(slow, With(slow, {{4, "1200"}})).skipped,
            std::vector<std::string>{"BaudRate"})
      << "1200 bit/s needs the protocol command on a 420";
}

TEST(SettingsLoad, ValuesNoControlHoldsLoadOnlyOntoTheRadioThatReportedThem) {
  // Replies a radio may give that no control offers: transmit delay 0A, 63 remotes, network
  // 3F, hop 14, and a rate from a saved setup.
  const std::initializer_list<std::pair<int, const char*>> odd = {
      {11, "10"}, {21, "63"}, {3, "63"}, {14, "20"}, {4, "300"}};
  // Another radio's file holding values no control offers: each is skipped by name and nothing
  // changes.
  RadioConfig c = Read({});
  const SettingsLoad load = LoadSettingsText(c, With(c, odd));
  ASSERT_TRUE(load.loaded) << "another radio's own file";
  EXPECT_EQ(load.skipped, (std::vector<std::string>{"BaudRate", "Network Number", "Transmit Delay",
                                                    "Hop Duration", "Max Number of Remotes"}));
  EXPECT_FALSE(AnyChanged(c));

  // When the radio itself reported these values, they are confirmed and its own snapshot holds
  // them. Loading that snapshot then accepts all of them.
  RadioConfig own = Read({});
  own.transmitDelay.take(10);
  own.numberofRemotes.take(63);
  own.networkNumber.take(63);
  own.hopDuration.take(20);
  own.baudRate.take(300);
  // The radio's own snapshot must be exactly the text the first half loaded, so both halves load
  // identical values.
  ASSERT_EQ(ConfigSnapshot(own), With(Read({}), odd));
  own.transmitDelay.edited = 3;  // an edit the file takes back
  // The transmit delay edit of 3 is taken back to the file's 10, leaving nothing changed.
  const SettingsLoad back = LoadSettingsText(own, ConfigSnapshot(own));
  ASSERT_TRUE(back.loaded);
  EXPECT_TRUE(back.skipped.empty());
  EXPECT_FALSE(AnyChanged(own));
}

TEST(SettingsLoad, ATextThatIsNoSettingsFileChangesNothing) {
  const RadioConfig read = Read({});
  const std::string good = ConfigSnapshot(read);
  const struct {
    const char* why;
    std::string text;
  } rows[] = {
      {"empty", ""},
      {"binary", std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0",
                             10)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"one field too many", good + "5,"},
      {"a word", With(read, {{5, "abc"}})},
      {"an empty field", With(read, {{5, ""}})},
      {"a blank", With(read, {{5, " 1"}})},
      {"a value below -1", With(read, {{14, "-2"}})},
      {"a power item no reply gives", With(read, {{15, "4"}})},
      {"a negative rate", With(read, {{4, "-9600"}})},
      {"both panels", With(read, {{1, "1"}, {2, "1"}})},
      {"no such panel value", With(read, {{1, "2"}})},
      {"two protocols", With(read, {{6, "1"}, {7, "1"}})},
      {"half a protocol", With(read, {{6, "-1"}})},
      {"both router flags", With(read, {{9, "1"}, {10, "1"}})},
      {"a number too big for any field", With(read, {{12, "99999999999"}})},
  };
  // Each bad text must be refused whole. Edited must equal its value before the load, including
  // the hop edit of 100, so no field is taken before the fault is found.
  for (const auto& row : rows) {
    RadioConfig c = read;
    c.hopDuration.edited = 100;
    const std::string before = Edited(c);
    const SettingsLoad load = LoadSettingsText(c, row.text);
    EXPECT_FALSE(load.loaded) << row.why;
    EXPECT_EQ(Edited(c), before) << row.why;
  }
  RadioConfig c = read;
  // A trailing CR LF after the last comma is accepted.
  EXPECT_TRUE(LoadSettingsText(c, good + "\r\n").loaded) << "an editor's line end is no harm";
}
