// SPDX-License-Identifier: Apache-2.0
#pragma once
// A radio as the read-out leaves it: every parameter its model and family have read, shown as
// confirmed, nothing changed. Tests give the radio's shape and change what they need afterwards
// (`with`), so a new parameter is added here once.
#include <functional>

#include "RadioConfig.h"

struct RadioShape {
  int model = 6310;
  int family = 1;
  int unitType = kRemote;
  // 0 Transparent, 1 Modbus, 2 DNP3; -1 for a radio without the protocol command.
  int protocol = 0;
  int baudRate = 9600;
};

inline RadioConfig ReadRadio(const RadioShape& shape = {},
                             const std::function<void(RadioConfig&)>& with = {}) {
  RadioConfig c;
  c.RadioModel = shape.model;
  c.RadioFamily = shape.family;
  c.identityRead = true;
  c.configMode = true;
  c.unitType.take(shape.unitType);
  c.networkNumber.take(3);
  c.networkKey.take(100);
  c.roamingMode.take(0);
  c.frequency.take(0);
  c.power.take(1);
  c.numberofRemotes.take(4);
  c.banner.take(0);
  c.escapeSeq.take(0);
  c.baseDCD.take(0);
  c.hopDuration.take(90);
  c.transmitDelay.take(2);
  c.baseSlot.take(10);
  c.packetRetry.take(3);
  c.minimumPacket.take(40);
  c.maximumPacket.take(100);
  c.baudRate.take(shape.baudRate);
  if (shape.model == 6310) c.range.take(3);
  if (shape.family == 1) {
    c.protocolMode.take(0);
    c.redundantTransmit.take(0);
  } else {
    c.accessMode.take(0);
    c.repeaterNetwork.take(0);
  }
  // Point-Point on family 1; on family 2 Standard Mode, or Repeater Mode for a ROOT or REPEATER.
  const bool repeaterMode = shape.family == 2 && shape.unitType >= kRepeater;
  c.routerMode.take(repeaterMode ? 0 : 1);
  if (shape.protocol >= 0) {
    c.serialProtocol.take(shape.protocol);
    c.serialPortSettings.take(0);
  }
  if (with) with(c);
  return c;
}
