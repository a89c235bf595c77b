#include "FactoryDefaults.h"

void LoadFactoryDefaults(RadioConfig& c) {
  const bool familyTwo = c.RadioFamily == 2;
  const bool longHops = c.RadioModel == 6310 || c.RadioModel == 6350;
  c.DefaultsPending = true;
  c.accessMode.edited = 0;  // "CSMA Polling"
  c.protocolMode.edited = 0;
  c.protocolModeText = "Mode 00";
  c.transmitDelay.edited = 0;
  c.minimumPacket.edited = 1;
  c.maximumPacket.edited = 32;
  c.baseSlot.edited = 8;
  c.packetRetry.edited = 4;
  c.hopDuration.edited = longHops ? 144 : 135;
  c.frequency.edited = 0;
  c.power.edited = 1;
  c.range.edited = 0;
  c.numberofRemotes.edited = familyTwo ? 8 : 62;
  c.redundantTransmit.edited = 0;  // "ARQ enabled"
  c.banner.edited = 1;             // "Banner enabled"
  c.escapeSeq.edited = 0;          // "Once after reset"
  c.baseDCD.edited = 0;            // "DCD always asserted"
  c.unitType.edited = kRemote;
  c.networkNumber.edited = 0;
  c.repeaterNetwork.edited = 0;
  c.networkKey.edited = 0;
  c.roamingMode.edited = 0;  // "No Roaming"
  c.transparentChecked = true;
  c.modbusChecked = false;
  c.dnp3Checked = false;
  // Standard Mode on family 2, Point-MultiPoint on family 1.
  c.pointPointChecked = familyTwo;
  c.pointMultiPointChecked = !familyTwo;
  c.baudRateText = "9600";
  c.serialPortSettings.edited = 0;
}
