// Loading a settings text into the record: what changes, what a file from another radio
// cannot change, and texts that are no settings file at all.
#include <gtest/gtest.h>

#include "SettingsLoad.h"
#include "SettingsText.h"

namespace {
struct Radio {
  int model = 6310;
  int family = 1;
  int unitType = kRemote;
  bool protocol = true;
};

// A radio as the read-out leaves it: everything it has read, nothing changed.
RadioConfig Read(const Radio& r) {
  RadioConfig c;
  c.RadioModel = r.model;
  c.RadioFamily = r.family;
  c.identityRead = true;
  c.routerRead = r.family == 1;
  for (Setting* s : {&c.networkNumber, &c.serialPortSettings, &c.frequency, &c.roamingMode,
                     &c.banner, &c.escapeSeq, &c.baseDCD, &c.transmitDelay, &c.networkKey})
    s->take(0);
  c.power.take(1);
  c.numberofRemotes.take(4);
  c.hopDuration.take(90);
  c.baseSlot.take(10);
  c.packetRetry.take(3);
  c.minimumPacket.take(40);
  c.maximumPacket.take(100);
  if (r.family == 1) c.protocolMode.take(0), c.redundantTransmit.take(0);
  if (r.family == 2) c.accessMode.take(1), c.repeaterNetwork.take(2);
  if (r.model == 6310) c.range.take(3);
  c.protocolModeText = "Mode 00";
  c.confirmedBaudRate = 9600;
  c.baudRateText = "9600";
  c.unitType.take(r.unitType);
  const bool repeaterMode = r.unitType == kRoot || r.unitType == kRepeater;
  c.confirmedPointPoint = c.pointPointChecked = !repeaterMode;
  c.confirmedPointMultiPoint = c.pointMultiPointChecked = repeaterMode;
  c.confirmedTransparent = r.protocol ? 1 : -1;
  c.confirmedModbus = c.confirmedDnp3 = r.protocol ? 0 : -1;
  c.transparentChecked = r.protocol;
  return c;
}

// Every edited value and choice, to see that nothing moved.
std::string Edited(const RadioConfig& c) {
  std::string t;
  for (const Setting* s : {&c.unitType,
                           &c.networkNumber,
                           &c.repeaterNetwork,
                           &c.networkKey,
                           &c.roamingMode,
                           &c.serialPortSettings,
                           &c.protocolMode,
                           &c.accessMode,
                           &c.transmitDelay,
                           &c.maximumPacket,
                           &c.minimumPacket,
                           &c.baseSlot,
                           &c.packetRetry,
                           &c.hopDuration,
                           &c.frequency,
                           &c.power,
                           &c.range,
                           &c.numberofRemotes,
                           &c.redundantTransmit,
                           &c.banner,
                           &c.escapeSeq,
                           &c.baseDCD})
    t += std::to_string(s->edited) + ",";
  for (bool b : {c.pointPointChecked, c.pointMultiPointChecked, c.transparentChecked,
                 c.modbusChecked, c.dnp3Checked})
    t += b ? "1" : "0";
  return t + c.baudRateText;
}

// The snapshot with value `index` (1-based, as in the file) replaced.
std::string With(const RadioConfig& c, std::initializer_list<std::pair<int, const char*>> fields) {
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

TEST(SettingsLoad, ASnapshotLoadsBackOntoItsOwnRadioWithNothingChanged) {
  const Radio radios[] = {{6310, 1, kRemote, true},   {6310, 1, kBase, true},
                          {6311, 1, kRemote, false},  {420, 2, kRoot, true},
                          {6350, 2, kRepeater, true}, {6350, 2, kBase, false}};
  for (const Radio& r : radios) {
    RadioConfig c = Read(r);
    c.hopDuration.refuse();  // a parameter the radio gave no value for
    const std::string text = ConfigSnapshot(c);
    const SettingsLoad load = LoadSettingsText(c, text);
    EXPECT_TRUE(load.loaded) << r.model << " " << r.unitType;
    EXPECT_TRUE(load.skipped.empty()) << r.model << " " << load.skipped.front();
    EXPECT_FALSE(AnyChanged(c)) << r.model << " " << r.unitType;
  }
}

TEST(SettingsLoad, RootAndRepeaterFilesSelectTheirTypeAgainOnFamily2) {
  const struct {
    int saved, shown;
  } rows[] = {{kRoot, kBase}, {kRepeater, kRemote}, {kBase, kRepeater}, {kRemote, kRoot}};
  for (const auto& row : rows) {
    const std::string file = ConfigSnapshot(Read({420, 2, row.saved, true}));
    RadioConfig c = Read({420, 2, row.shown, true});
    ASSERT_TRUE(LoadSettingsText(c, file).loaded);
    EXPECT_EQ(c.unitType.edited, row.saved);
    const bool repeaterMode = row.saved == kRoot || row.saved == kRepeater;
    EXPECT_EQ(c.pointMultiPointChecked, repeaterMode) << row.saved;
    EXPECT_EQ(c.pointPointChecked, !repeaterMode) << row.saved;
    EXPECT_TRUE(Changed(c, Field::UnitType));
  }
}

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
  EXPECT_EQ(c.baudRateText, "19200");
  EXPECT_TRUE(c.modbusChecked);
  EXPECT_FALSE(c.transparentChecked);
  EXPECT_TRUE(c.pointPointChecked);
  EXPECT_FALSE(c.pointMultiPointChecked);
  EXPECT_EQ(c.hopDuration.edited, 200);
  EXPECT_EQ(c.banner.edited, 1);
  EXPECT_EQ(c.maximumPacket.edited, 150);
  EXPECT_EQ(c.hopDuration.confirmed, 90) << "only edited values change";
}

TEST(SettingsLoad, OnlyTheBannerDiffersSoOnlyTheBannerIsChanged) {
  RadioConfig c = Read({});
  ASSERT_TRUE(LoadSettingsText(c, With(c, {{23, "1"}})).loaded);
  EXPECT_TRUE(Changed(c, Field::Banner));
  c.banner.edited = c.banner.confirmed;
  EXPECT_FALSE(AnyChanged(c));
}

TEST(SettingsLoad, MinusOneAndAnEmptyUnitTypeLeaveTheParameterAsItIs) {
  RadioConfig c = Read({});
  c.hopDuration.edited = 100;  // the user's edit stays
  c.unitType.edited = kBase;
  ASSERT_TRUE(LoadSettingsText(c, With(c, {{1, "0"}, {2, "0"}, {14, "-1"}, {4, "0"}})).loaded);
  EXPECT_EQ(c.hopDuration.edited, 100);
  EXPECT_EQ(c.unitType.edited, kBase);
  EXPECT_EQ(c.baudRateText, "9600");
}

TEST(SettingsLoad, ALastValueWithoutItsCommaLoadsAsZero) {
  RadioConfig c = Read({420, 2, kRoot, true});
  std::string text = ConfigSnapshot(c);
  text.pop_back();  // "...,2"
  ASSERT_TRUE(LoadSettingsText(c, text).loaded);
  EXPECT_EQ(c.repeaterNetwork.edited, 0);
  EXPECT_TRUE(Changed(c, Field::RepeaterNetwork));

  RadioConfig one = Read({});
  text = ConfigSnapshot(one);  // "...,-1,"
  text.pop_back();
  const SettingsLoad load = LoadSettingsText(one, text);
  ASSERT_TRUE(load.loaded);
  EXPECT_TRUE(load.skipped.empty()) << "nothing the file holds was left out";
  EXPECT_FALSE(AnyChanged(one));
}

TEST(SettingsLoad, AFamily2FileOnAFamily1RadioLoadsWhatTheRadioHasAndNamesTheRest) {
  RadioConfig other = Read({420, 2, kRoot, true});
  other.networkNumber.take(9);
  const std::string file = ConfigSnapshot(other);
  RadioConfig c = Read({6310, 1, kRemote, true});
  const SettingsLoad load = LoadSettingsText(c, file);
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.skipped, (std::vector<std::string>{"Unit Type", "Point-Point / Point-MultiPoint",
                                                    "Access Mode", "Repeater Network Number"}));
  EXPECT_EQ(c.unitType.edited, kRemote);
  EXPECT_TRUE(c.pointPointChecked) << "Repeater Mode does not become Point-MultiPoint";
  EXPECT_EQ(c.networkNumber.edited, 9);
  for (Field f : {Field::UnitType, Field::RouterMode, Field::AccessMode, Field::RepeaterNetwork})
    EXPECT_FALSE(Changed(c, f));
}

TEST(SettingsLoad, ValuesAnotherModelAllowsAreLeftAndNamed) {
  // Values a 6310 has and a 420 has not: network 50, hop 40, base slot 50, the French band,
  // a range.
  RadioConfig c = Read({420, 1, kRemote, true});
  const SettingsLoad load =
      LoadSettingsText(c, With(c, {{3, "50"}, {14, "40"}, {13, "50"}, {16, "4"}, {20, "2"}}));
  ASSERT_TRUE(load.loaded);
  EXPECT_EQ(load.skipped,
            (std::vector<std::string>{"Network Number", "Base Slot", "Hop Duration",
                                      "Frequency Operating Range", "Range Optimization"}));
  EXPECT_FALSE(AnyChanged(c));

  RadioConfig slow = Read({420, 1, kRemote, false});
  EXPECT_EQ(LoadSettingsText(slow, With(slow, {{4, "1200"}})).skipped,
            std::vector<std::string>{"BaudRate"})
      << "1200 bit/s needs the protocol command on a 420";
}

TEST(SettingsLoad, ValuesNoControlHoldsLoadOnlyOntoTheRadioThatReportedThem) {
  // Replies a radio may give that no control offers: transmit delay 0A, 63 remotes, network
  // 3F, hop 14, and a rate from a saved setup.
  const std::initializer_list<std::pair<int, const char*>> odd = {
      {11, "10"}, {21, "63"}, {3, "63"}, {14, "20"}, {4, "300"}};
  RadioConfig c = Read({});
  const SettingsLoad load = LoadSettingsText(c, With(c, odd));
  ASSERT_TRUE(load.loaded) << "another radio's own file";
  EXPECT_EQ(load.skipped, (std::vector<std::string>{"BaudRate", "Network Number", "Transmit Delay",
                                                    "Hop Duration", "Max Number of Remotes"}));
  EXPECT_FALSE(AnyChanged(c));

  RadioConfig own = Read({});
  own.transmitDelay.take(10);
  own.numberofRemotes.take(63);
  own.networkNumber.take(63);
  own.hopDuration.take(20);
  own.confirmedBaudRate = 300;
  own.baudRateText = "300";
  ASSERT_EQ(ConfigSnapshot(own), With(Read({}), odd));
  own.transmitDelay.edited = 3;  // an edit the file takes back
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
  for (const auto& row : rows) {
    RadioConfig c = read;
    c.hopDuration.edited = 100;
    const std::string before = Edited(c);
    const SettingsLoad load = LoadSettingsText(c, row.text);
    EXPECT_FALSE(load.loaded) << row.why;
    EXPECT_EQ(Edited(c), before) << row.why;
  }
  RadioConfig c = read;
  EXPECT_TRUE(LoadSettingsText(c, good + "\r\n").loaded) << "an editor's line end is no harm";
}
