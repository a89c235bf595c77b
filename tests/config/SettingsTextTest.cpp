// SPDX-License-Identifier: Apache-2.0
// The settings text: the confirmed values in their fixed order, and reading them back.
#include <gtest/gtest.h>

#include <algorithm>

#include "SettingsText.h"

namespace {
// A radio whose every parameter was read as 0.
RadioConfig AllRead() {
  // The 22 listed settings are taken as 0; baudRate, serialProtocol and routerMode are left for
  // each test to set.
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
// The value is taken as confirmed, then only edited is overwritten, so the two can differ.
Setting Val(int confirmed, int edited) {
  Setting v;
  v.take(confirmed);
  v.edited = edited;
  return v;
}
}  // namespace

// Only confirmed values are written: remote gives "0,1", network 5 rather than 9, and 9600 rather
// than 19200. Transparent sets fields 6 to 8 to "1,0,0", and Point-MultiPoint sets fields 9 and 10
// to "0,1".
TEST(SettingsText, SnapshotOfAFamily1Remote) {
  RadioConfig s = AllRead();
  s.unitType = Val(kRemote, kBase);  // only confirmed values are written
  s.networkNumber = Val(5, 9);
  s.baudRate = Val(9600, 19200);
  s.serialProtocol.take(0);  // Transparent
  s.routerMode.take(0);      // Point-MultiPoint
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
  // Distinct values show the order: 3 network .. 28 repeater network; the buttons' flags sit
  // at 6 to 10, one per button.
  RadioConfig s = AllRead();
  s.networkNumber.take(3);
  s.baudRate.take(4);
  s.serialPortSettings.take(5);
  s.serialProtocol.take(1);  // Modbus
  s.routerMode.take(1);      // Point-Point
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
  // A unit type read as 0 writes the panel pair 0 then 1.
  EXPECT_EQ(NextConfigValue(text), 0);
  EXPECT_EQ(NextConfigValue(text), 1);
  const int buttons[] = {0, 1, 0, 1, 0};  // Transparent Modbus DNP3, Point-Point Point-MultiPoint
  for (int i = 3; i <= kSettingsTextValues; ++i) {
    // Fields 6 to 10 hold the button flags, field 26 is baseDCD's -1, and every other field equals
    // its index. For example, field 11 holds the transmit delay of 11.
    const int expected = i >= 6 && i <= 10 ? buttons[i - 6] : i == 26 ? -1 : i;
    EXPECT_EQ(NextConfigValue(text), expected) << "field " << i;
  }
  // All 28 fields were consumed together with their commas, leaving nothing.
  EXPECT_EQ(text, "");
}

// Each call removes one field and its comma. A word, an empty field or an overflowing number reads
// as 0. A last field without a comma reads as 0 and is left in the text.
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

// A Setting that was never taken writes -1, even though hopDuration shows an edit of 144. The
// refused power also writes -1, which makes two minus signs. A default unit type writes "0,0", so
// neither panel is set.
TEST(SettingsText, WhatTheRadioDidNotGiveIsMinusOne) {
  RadioConfig s = AllRead();
  s.unitType = Setting{};
  s.hopDuration = Setting{};
  s.hopDuration.edited = 144;  // shown, but never read
  s.power.refuse();
  s.baudRate.take(9600);
  s.serialProtocol.take(0);
  const std::string text = ConfigSnapshot(s);
  EXPECT_TRUE(text.starts_with("0,0,0,9600,")) << text << ": neither panel";
  EXPECT_EQ(text.find("144"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 2) << text;
}
