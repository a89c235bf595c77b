// SPDX-License-Identifier: Apache-2.0
#include "RadioConfig.h"

#include "ParameterTable.h"

namespace {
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
  const Parameter& p = ParameterOf(field);
  if (!p.onRadio(c)) return false;
  switch (field) {
    // The rate the radio answered at, whatever else was read.
    case Field::BaudRate: return c.baudRate.confirmed > 0;
    // Protocols and character formats switch only on a radio with the protocol command.
    case Field::SerialProtocol: return c.protocolSupported();
    case Field::SerialPortSettings: return c.protocolSupported() && c.serialPortSettings.read;
    default: return p.offeredUnread || SettingOf(c, field).read;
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
    // Only what the read-out asks this radio for counts.
    if (p.onRadio(c) && !s.read && !s.refused) ++unread;
  }
  if (!c.identityRead) ++unread;
  return unread;
}
