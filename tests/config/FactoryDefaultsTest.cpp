// The factory settings by model and family, as edited values waiting for the next apply.
#include <gtest/gtest.h>

#include "FactoryDefaults.h"
#include "SettingsText.h"

namespace {
RadioConfig ReadRadio(int model, int family) {
  RadioConfig c;
  c.RadioModel = model;
  c.RadioFamily = family;
  c.identityRead = true;
  c.routerRead = true;
  for (Setting* s : {&c.unitType,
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
    s->take(1);
  c.unitType.take(kBase);
  c.confirmedBaudRate = 19200;
  c.baudRateText = "19200";
  c.confirmedTransparent = 0;
  c.confirmedModbus = 1;
  c.confirmedDnp3 = 0;
  c.modbusChecked = true;
  return c;
}
}  // namespace

TEST(FactoryDefaults, TheTableByModelAndFamily) {
  const struct {
    int model, family, hop, remotes;
    bool pointPoint;
  } rows[] = {{6310, 1, 144, 62, false}, {6311, 1, 135, 62, false}, {420, 1, 135, 62, false},
              {6350, 1, 144, 62, false}, {420, 2, 135, 8, true},    {6350, 2, 144, 8, true}};
  for (const auto& row : rows) {
    RadioConfig c = ReadRadio(row.model, row.family);
    const std::string confirmed = ConfigSnapshot(c);
    LoadFactoryDefaults(c);
    EXPECT_TRUE(c.DefaultsPending);
    EXPECT_EQ(c.hopDuration.edited, row.hop) << row.model;
    EXPECT_EQ(c.numberofRemotes.edited, row.remotes) << row.model;
    EXPECT_EQ(c.pointPointChecked, row.pointPoint) << row.model;
    EXPECT_EQ(c.pointMultiPointChecked, !row.pointPoint) << row.model;
    EXPECT_EQ(ConfigSnapshot(c), confirmed) << "confirmed values stay";
  }
}

TEST(FactoryDefaults, EveryOtherParameterGetsItsFactoryValue) {
  RadioConfig c = ReadRadio(6310, 1);
  LoadFactoryDefaults(c);
  const std::pair<const Setting*, int> values[] = {{&c.unitType, kRemote},
                                                   {&c.networkNumber, 0},
                                                   {&c.repeaterNetwork, 0},
                                                   {&c.networkKey, 0},
                                                   {&c.roamingMode, 0},
                                                   {&c.serialPortSettings, 0},
                                                   {&c.protocolMode, 0},
                                                   {&c.accessMode, 0},
                                                   {&c.transmitDelay, 0},
                                                   {&c.maximumPacket, 32},
                                                   {&c.minimumPacket, 1},
                                                   {&c.baseSlot, 8},
                                                   {&c.packetRetry, 4},
                                                   {&c.frequency, 0},
                                                   {&c.power, 1},
                                                   {&c.range, 0},
                                                   {&c.redundantTransmit, 0},
                                                   {&c.banner, 1},
                                                   {&c.escapeSeq, 0},
                                                   {&c.baseDCD, 0}};
  for (auto [setting, value] : values) EXPECT_EQ(setting->edited, value);
  EXPECT_EQ(c.baudRateText, "9600");
  EXPECT_EQ(c.protocolModeText, "Mode 00");
  EXPECT_TRUE(c.transparentChecked);
  EXPECT_FALSE(c.modbusChecked || c.dnp3Checked);
  EXPECT_TRUE(Changed(c, Field::UnitType));
  EXPECT_TRUE(Changed(c, Field::SerialProtocol));
  EXPECT_TRUE(Changed(c, Field::BaudRate));
}
