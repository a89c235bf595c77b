// The settings text: the confirmed values in their fixed order, and reading them back.
#include "SettingsText.h"

#include <gtest/gtest.h>

TEST(SettingsText, SnapshotOfAFamily1Remote) {
  RadioSettings s;
  s.unitType = {kRemote, kBase};  // only confirmed values are written
  s.networkNumber = {5, 9};
  s.confirmedBaudRate = 9600;
  s.baudRateText = "19200";
  s.confirmedTransparent = 1;
  s.confirmedModbus = 0;
  s.confirmedDnp3 = 0;
  s.confirmedPointPoint = 0;
  s.confirmedPointMultiPoint = 1;
  s.hopDuration = {144, 144};
  s.minimumPacket = {1, 1};
  s.maximumPacket = {32, 32};
  s.power = {1, 1};
  EXPECT_EQ(ConfigSnapshot(s), "0,1,5,9600,0,1,0,0,0,1,0,1,0,144,1,0,0,0,0,0,0,0,0,0,0,0,32,0,");
}

TEST(SettingsText, UnitTypeGivesBothPanelValuesAndEveryFieldHasItsPlace) {
  const struct {
    int type;
    const char* start;
  } rows[] = {{kRemote, "0,1,"}, {kBase, "1,0,"}, {kRepeater, "0,2,"}, {kRoot, "3,0,"}};
  for (const auto& r : rows) {
    RadioSettings s;
    s.unitType.confirmed = r.type;
    EXPECT_TRUE(ConfigSnapshot(s).starts_with(r.start)) << r.type;
  }
  // Distinct values show the order: 3 network .. 28 repeater network.
  RadioSettings s;
  s.networkNumber.confirmed = 3;
  s.confirmedBaudRate = 4;
  s.serialPortSettings.confirmed = 5;
  s.confirmedTransparent = 6;
  s.confirmedModbus = 7;
  s.confirmedDnp3 = 8;
  s.confirmedPointPoint = 9;
  s.confirmedPointMultiPoint = 10;
  s.transmitDelay.confirmed = 11;
  s.minimumPacket.confirmed = 12;
  s.baseSlot.confirmed = 13;
  s.hopDuration.confirmed = 14;
  s.power.confirmed = 15;
  s.frequency.confirmed = 16;
  s.protocolMode.confirmed = 17;
  s.networkKey.confirmed = 18;
  s.roamingMode.confirmed = 19;
  s.range.confirmed = 20;
  s.numberofRemotes.confirmed = 21;
  s.redundantTransmit.confirmed = 22;
  s.banner.confirmed = 23;
  s.escapeSeq.confirmed = 24;
  s.accessMode.confirmed = 25;
  s.baseDCD.confirmed = -1;
  s.maximumPacket.confirmed = 27;
  s.repeaterNetwork.confirmed = 28;
  std::string text = ConfigSnapshot(s);
  EXPECT_EQ(NextConfigValue(text), 0);
  EXPECT_EQ(NextConfigValue(text), 1);
  for (int i = 3; i <= kSettingsTextValues; ++i)
    EXPECT_EQ(NextConfigValue(text), i == 26 ? -1 : i) << "field " << i;
  EXPECT_EQ(text, "");
}

TEST(SettingsText, NextConfigValueReadsFieldByField) {
  std::string text = "12,-1,abc,,7";
  EXPECT_EQ(NextConfigValue(text), 12);
  EXPECT_EQ(NextConfigValue(text), -1);
  EXPECT_EQ(NextConfigValue(text), 0) << "not a number";
  EXPECT_EQ(NextConfigValue(text), 0) << "empty field";
  EXPECT_EQ(text, "7");
  EXPECT_EQ(NextConfigValue(text), 0) << "a last value without its comma";
  EXPECT_EQ(text, "7") << "nothing is removed without a comma";
  std::string overflow = "99999999999,5,";
  EXPECT_EQ(NextConfigValue(overflow), 0);
  EXPECT_EQ(NextConfigValue(overflow), 5);
}
