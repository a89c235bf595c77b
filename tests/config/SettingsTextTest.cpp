// The settings text: the confirmed values in their fixed order, and reading them back.
#include <gtest/gtest.h>

#include <algorithm>

#include "SettingsText.h"

namespace {
// A radio whose every parameter was read as 0.
RadioConfig AllRead() {
  RadioConfig s;
  for (Setting* v :
       {&s.unitType,      &s.protocolMode,    &s.networkNumber,      &s.repeaterNetwork,
        &s.networkKey,    &s.roamingMode,     &s.serialPortSettings, &s.accessMode,
        &s.transmitDelay, &s.maximumPacket,   &s.minimumPacket,      &s.baseSlot,
        &s.packetRetry,   &s.hopDuration,     &s.frequency,          &s.power,
        &s.range,         &s.numberofRemotes, &s.redundantTransmit,  &s.banner,
        &s.escapeSeq,     &s.baseDCD})
    v->take(0);
  return s;
}
Setting Val(int confirmed, int edited) {
  Setting v;
  v.take(confirmed);
  v.edited = edited;
  return v;
}
}  // namespace

TEST(SettingsText, SnapshotOfAFamily1Remote) {
  RadioConfig s = AllRead();
  s.unitType = Val(kRemote, kBase);  // only confirmed values are written
  s.networkNumber = Val(5, 9);
  s.confirmedBaudRate = 9600;
  s.baudRateText = "19200";
  s.confirmedTransparent = 1;
  s.confirmedModbus = 0;
  s.confirmedDnp3 = 0;
  s.confirmedPointPoint = 0;
  s.confirmedPointMultiPoint = 1;
  s.hopDuration = Val(144, 144);
  s.minimumPacket = Val(1, 1);
  s.maximumPacket = Val(32, 32);
  s.power = Val(1, 1);
  EXPECT_EQ(ConfigSnapshot(s), "0,1,5,9600,0,1,0,0,0,1,0,1,0,144,1,0,0,0,0,0,0,0,0,0,0,0,32,0,");
}

TEST(SettingsText, UnitTypeGivesBothPanelValuesAndEveryFieldHasItsPlace) {
  const struct {
    int type;
    const char* start;
  } rows[] = {{kRemote, "0,1,"}, {kBase, "1,0,"}, {kRepeater, "0,2,"}, {kRoot, "3,0,"}};
  for (const auto& r : rows) {
    RadioConfig s = AllRead();
    s.unitType.confirmed = r.type;
    EXPECT_TRUE(ConfigSnapshot(s).starts_with(r.start)) << r.type;
  }
  // Distinct values show the order: 3 network .. 28 repeater network.
  RadioConfig s = AllRead();
  s.networkNumber.take(3);
  s.confirmedBaudRate = 4;
  s.serialPortSettings.take(5);
  s.confirmedTransparent = 6;
  s.confirmedModbus = 7;
  s.confirmedDnp3 = 8;
  s.confirmedPointPoint = 9;
  s.confirmedPointMultiPoint = 10;
  s.transmitDelay.take(11);
  s.minimumPacket.take(12);
  s.baseSlot.take(13);
  s.hopDuration.take(14);
  s.power.take(15);
  s.frequency.take(16);
  s.protocolMode.take(17);
  s.networkKey.take(18);
  s.roamingMode.take(19);
  s.range.take(20);
  s.numberofRemotes.take(21);
  s.redundantTransmit.take(22);
  s.banner.take(23);
  s.escapeSeq.take(24);
  s.accessMode.take(25);
  s.baseDCD.take(-1);
  s.maximumPacket.take(27);
  s.repeaterNetwork.take(28);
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

TEST(SettingsText, WhatTheRadioDidNotGiveIsMinusOne) {
  RadioConfig s = AllRead();
  s.unitType = Setting{};
  s.hopDuration = Setting{};
  s.hopDuration.edited = 144;  // shown, but never read
  s.power.refuse();
  s.confirmedBaudRate = 9600;
  s.confirmedTransparent = s.confirmedModbus = s.confirmedDnp3 = 0;
  const std::string text = ConfigSnapshot(s);
  EXPECT_TRUE(text.starts_with("0,0,0,9600,")) << text << ": neither panel";
  EXPECT_EQ(text.find("144"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 2) << text;
}
