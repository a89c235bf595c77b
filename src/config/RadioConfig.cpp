#include "RadioConfig.h"

#include "RadioIdentity.h"

namespace {
bool familyOne(const RadioConfig& c) { return c.RadioFamily == 1; }
bool familyTwo(const RadioConfig& c) { return c.RadioFamily == 2; }

constexpr Field kAllFields[] = {Field::UnitType,
                                Field::NetworkNumber,
                                Field::RepeaterNetwork,
                                Field::NetworkKey,
                                Field::RoamingMode,
                                Field::SerialProtocol,
                                Field::RouterMode,
                                Field::BaudRate,
                                Field::SerialPortSettings,
                                Field::ProtocolMode,
                                Field::AccessMode,
                                Field::TransmitDelay,
                                Field::MaximumPacket,
                                Field::MinimumPacket,
                                Field::BaseSlot,
                                Field::PacketRetry,
                                Field::HopDuration,
                                Field::Frequency,
                                Field::Power,
                                Field::Range,
                                Field::NumberofRemotes,
                                Field::RedundantTransmit,
                                Field::Banner,
                                Field::BaseDCD,
                                Field::EscapeSeq};
}  // namespace

Setting* SettingOf(RadioConfig& c, Field field) {
  switch (field) {
    case Field::UnitType: return &c.unitType;
    case Field::NetworkNumber: return &c.networkNumber;
    case Field::RepeaterNetwork: return &c.repeaterNetwork;
    case Field::NetworkKey: return &c.networkKey;
    case Field::RoamingMode: return &c.roamingMode;
    case Field::SerialPortSettings: return &c.serialPortSettings;
    case Field::ProtocolMode: return &c.protocolMode;
    case Field::AccessMode: return &c.accessMode;
    case Field::TransmitDelay: return &c.transmitDelay;
    case Field::MaximumPacket: return &c.maximumPacket;
    case Field::MinimumPacket: return &c.minimumPacket;
    case Field::BaseSlot: return &c.baseSlot;
    case Field::PacketRetry: return &c.packetRetry;
    case Field::HopDuration: return &c.hopDuration;
    case Field::Frequency: return &c.frequency;
    case Field::Power: return &c.power;
    case Field::Range: return &c.range;
    case Field::NumberofRemotes: return &c.numberofRemotes;
    case Field::RedundantTransmit: return &c.redundantTransmit;
    case Field::Banner: return &c.banner;
    case Field::BaseDCD: return &c.baseDCD;
    case Field::EscapeSeq: return &c.escapeSeq;
    case Field::SerialProtocol:
    case Field::RouterMode:
    case Field::BaudRate: return nullptr;
  }
  return nullptr;
}

const Setting* SettingOf(const RadioConfig& c, Field field) {
  return SettingOf(const_cast<RadioConfig&>(c), field);
}

bool Offered(const RadioConfig& c, Field field) {
  switch (field) {
    case Field::RepeaterNetwork:
    case Field::AccessMode: return familyTwo(c) && c.identityRead;
    case Field::ProtocolMode:
    case Field::RedundantTransmit: return familyOne(c);
    case Field::RouterMode: return familyOne(c) && c.routerRead;
    case Field::SerialProtocol: return c.protocolSupported();
    case Field::SerialPortSettings: return c.protocolSupported() && c.serialPortSettings.read;
    case Field::Range: return HasRange(c.RadioModel) && c.range.read;
    case Field::BaudRate: return c.confirmedBaudRate > 0;
    default: break;
  }
  const Setting* s = SettingOf(c, field);
  return s && s->read;
}

bool Changed(const RadioConfig& c, Field field) {
  if (!Offered(c, field)) return false;
  switch (field) {
    case Field::SerialProtocol:
      return SerialProtocolChanged(true, c.modbusChecked, c.dnp3Checked, c.confirmedModbus,
                                   c.confirmedDnp3);
    case Field::RouterMode: return c.pointPointChecked != (c.confirmedPointPoint == 1);
    case Field::BaudRate: return c.baudRateText != std::to_string(c.confirmedBaudRate);
    default: return SettingOf(c, field)->differs();
  }
}

bool AnyChanged(const RadioConfig& c) {
  for (Field f : kAllFields)
    if (Changed(c, f)) return true;
  return false;
}

int UnreadCount(const RadioConfig& c) {
  int unread = 0;
  for (Field f : kAllFields) {
    const Setting* s = SettingOf(c, f);
    if (!s || s->read || s->refused) continue;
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
