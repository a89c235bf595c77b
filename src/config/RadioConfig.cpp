// SPDX-License-Identifier: Apache-2.0
#include "RadioConfig.h"

#include "ParameterTable.h"
#include "RadioIdentity.h"

namespace {
bool familyOne(const RadioConfig& c) { return c.RadioFamily == 1; }
bool familyTwo(const RadioConfig& c) { return c.RadioFamily == 2; }

// The Modbus or DNP3 choice against the radio's; Transparent and no choice at all are alike.
bool serialProtocolDiffers(const Setting& s) {
  return (s.edited == 1) != (s.confirmed == 1) || (s.edited == 2) != (s.confirmed == 2);
}
}  // namespace

Setting& SettingOf(RadioConfig& c, Field field) { return c.*ParameterOf(field).setting; }

const Setting& SettingOf(const RadioConfig& c, Field field) {
  return c.*ParameterOf(field).setting;
}

bool Offered(const RadioConfig& c, Field field) {
  switch (field) {
    case Field::RepeaterNetwork:
    case Field::AccessMode: return familyTwo(c) && c.identityRead;
    case Field::ProtocolMode:
    case Field::RedundantTransmit: return familyOne(c);
    case Field::RouterMode: return familyOne(c) && c.routerMode.read;
    case Field::SerialProtocol: return c.protocolSupported();
    case Field::SerialPortSettings: return c.protocolSupported() && c.serialPortSettings.read;
    case Field::Range: return HasRange(c.RadioModel) && c.range.read;
    case Field::BaudRate: return c.baudRate.confirmed > 0;
    default: return SettingOf(c, field).read;
  }
}

bool Changed(const RadioConfig& c, Field field) {
  if (!Offered(c, field)) return false;
  const Setting& s = SettingOf(c, field);
  switch (field) {
    case Field::SerialProtocol: return serialProtocolDiffers(s);
    case Field::RouterMode: return (s.edited == 1) != (s.confirmed == 1);
    case Field::BaudRate: return s.edited != s.confirmed;
    default: return s.differs();
  }
}

bool AnyChanged(const RadioConfig& c) {
  for (const Parameter& p : Parameters())
    if (Changed(c, p.field)) return true;
  return false;
}

int UnreadCount(const RadioConfig& c) {
  int unread = 0;
  for (const Parameter& p : Parameters()) {
    const Field f = p.field;
    // The buttons and the rate carry no "not read" of their own.
    if (f == Field::SerialProtocol || f == Field::RouterMode || f == Field::BaudRate) continue;
    const Setting& s = SettingOf(c, f);
    if (s.read || s.refused) continue;
    // Only what the read-out asks this radio for counts.
    const bool asked = (f != Field::RepeaterNetwork && f != Field::AccessMode) || familyTwo(c);
    const bool askedFamilyOne =
        (f != Field::ProtocolMode && f != Field::RedundantTransmit) || familyOne(c);
    const bool askedRange = f != Field::Range || c.RadioModel == 6310;
    if (asked && askedFamilyOne && askedRange) ++unread;
  }
  if (!c.identityRead) ++unread;
  return unread;
}
