// SPDX-License-Identifier: Apache-2.0
// The factory settings by model and family, as edited values waiting for the next apply.
#include <gtest/gtest.h>

#include "FactoryDefaults.h"
#include "ParameterTable.h"
#include "ReadRadio.h"
#include "SettingsText.h"

namespace {
// A Modbus BASE at 19200 bit/s whose every other value is 1: no factory value is its own.
RadioConfig ModbusBase(int model, int family) {
  // The model and family come from the caller, and the callback fills the confirmed value of every
  // parameter with 1 except the four fields fixed by the read itself.
  return ReadRadio({model, family, kBase, 1, 19200}, [](RadioConfig& c) {
    for (const Parameter& p : Parameters())
      if (p.field != Field::UnitType && p.field != Field::SerialProtocol &&
          p.field != Field::BaudRate && p.field != Field::RouterMode)
        (c.*p.setting).take(1);
  });
}
}  // namespace

TEST(FactoryDefaults, TheTableByModelAndFamily) {
  const struct {
    int model, family, hop, remotes;
    bool pointPoint;
  } rows[] = {{6310, 1, 144, 62, false}, {6311, 1, 135, 62, false}, {420, 1, 135, 62, false},
              {6350, 1, 144, 62, false}, {420, 2, 135, 8, true},    {6350, 2, 144, 8, true}};
  for (const auto& row : rows) {
    RadioConfig c = ModbusBase(row.model, row.family);
    // The snapshot is taken before defaults are loaded so the comparison below can show that only
    // edited values moved.
    const std::string confirmed = ConfigSnapshot(c);
    LoadFactoryDefaults(c);
    // Loading defaults marks them as waiting for the next apply instead of applying them.
    EXPECT_TRUE(c.DefaultsPending);
    // Hop duration and remote count depend on the model, and family 2 also gets 8 remotes and
    // point-to-point router mode.
    EXPECT_EQ(c.hopDuration.edited, row.hop) << row.model;
    EXPECT_EQ(c.numberofRemotes.edited, row.remotes) << row.model;
    EXPECT_EQ(c.routerMode.edited, row.pointPoint ? 1 : 0) << row.model;
    EXPECT_EQ(ConfigSnapshot(c), confirmed) << "confirmed values stay";
  }
}

TEST(FactoryDefaults, EveryOtherParameterGetsItsFactoryValue) {
  // Model 6310 family 1 is the first row of the table above.
  RadioConfig c = ModbusBase(6310, 1);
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
  // Power, banner and minimum packet default to 1, the same value the helper read, so only the
  // edited value is checked here, not a change.
  for (auto [setting, value] : values) EXPECT_EQ(setting->edited, value);
  EXPECT_EQ(c.baudRate.edited, 9600);
  EXPECT_EQ(c.serialProtocol.edited, 0) << "Transparent";
  // These three fields were read as BASE, a non-transparent protocol and 19200, so their factory
  // values register as changes.
  EXPECT_TRUE(Changed(c, Field::UnitType));
  EXPECT_TRUE(Changed(c, Field::SerialProtocol));
  EXPECT_TRUE(Changed(c, Field::BaudRate));
}
