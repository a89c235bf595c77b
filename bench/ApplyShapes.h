// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's state before an apply pass and the two passes the benchmarks time: one change,
// and everything a family-1 6310 can be given at once.
#include <string>

#include "RadioConfig.h"
#include "UnitTypeDisplay.h"

// What the radio holds before each pass: a 6310 REMOTE at its factory values, except that it
// runs Modbus and roams with a range set, so that the change to BASE writes roaming and range,
// and the change of protocol and router mode writes both steps.
inline const char* const kConfirmedWrites[][2] = {
    {"wg01", "01"}, {"dx32", "32"}, {"qp1", "01"}, {"px01", "01"}};

inline RadioConfig ConfirmedSettings() {
  RadioConfig s;
  s.RadioModel = 6310;
  s.RadioFamily = 1;
  s.identityRead = true;
  s.configMode = true;
  for (Setting* v : {&s.networkNumber, &s.repeaterNetwork, &s.networkKey, &s.serialPortSettings,
                     &s.accessMode, &s.transmitDelay, &s.frequency, &s.escapeSeq, &s.baseDCD})
    v->take(0);
  s.unitType.take(kRemote);
  s.routerMode.take(0);      // Point-MultiPoint
  s.serialProtocol.take(1);  // Modbus
  s.baudRate.take(9600);
  s.protocolMode.take(0);
  const auto same = [](int v) {
    Setting read;
    read.take(v);
    return read;
  };
  s.roamingMode = same(1);
  s.range = same(3);
  s.redundantTransmit = same(1);
  s.maximumPacket = same(32);
  s.minimumPacket = same(1);
  s.baseSlot = same(8);
  s.packetRetry = same(4);
  s.hopDuration = same(144);
  s.power = same(1);
  s.numberofRemotes = same(62);
  s.banner = same(1);
  return s;
}

// Everything a family-1 6310 can be given in one pass: BASE (roaming and range then follow to
// 0), transparent protocol with point-to-point routing (ARQ then follows to enabled), 19200 bit/s
// and a new value for every other parameter.
inline RadioConfig EverythingChanged() {
  RadioConfig s = ConfirmedSettings();
  s.unitType.edited = kBase;
  s.networkNumber.edited = 5;
  s.networkKey.edited = 0x2A;
  s.serialProtocol.edited = 0;  // Transparent
  s.routerMode.edited = 1;      // Point-Point
  s.baudRate.edited = 19200;
  s.serialPortSettings.edited = 2;
  s.protocolMode.edited = 5;  // "Mode 0A"
  s.transmitDelay.edited = 3;
  s.maximumPacket.edited = 64;
  s.minimumPacket.edited = 8;
  s.baseSlot.edited = 12;
  s.packetRetry.edited = 6;
  s.hopDuration.edited = 200;
  s.frequency.edited = 1;
  s.power.edited = 0;
  s.numberofRemotes.edited = 10;
  s.banner.edited = 0;
  s.baseDCD.edited = 1;
  s.escapeSeq.edited = 1;
  return s;
}

inline RadioConfig OneChanged() {
  RadioConfig s = ConfirmedSettings();
  s.networkNumber.edited = 10;
  return s;
}
