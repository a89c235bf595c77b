// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's configuration as the program holds it: the identity of the attached radio, what
// the radio confirmed and what the user edited for every parameter, and the session flags.
// The read-out fills it, the main window shows it and writes the user's edits into it, apply
// works on it. Plain data: no window and no port.
#include <string>

#include "UnitTypeDisplay.h"

// One parameter. A parameter the radio gave no usable value for is "not read": it is never
// compared, marked as changed or written, whatever its control shows.
struct Setting {
  bool read = false;
  // The radio answered "Error": it has no such parameter.
  bool refused = false;
  int confirmed = 0;
  int edited = 0;

  bool differs() const { return read && edited != confirmed; }
  void confirm() { confirmed = edited; }
  // A value the radio reported: confirmed and shown alike.
  void take(int value) {
    read = true;
    refused = false;
    confirmed = edited = value;
  }
  void refuse() {
    read = false;
    refused = true;
  }
};

struct RadioConfig {
  // Identity, set by the read-out; 6310 / family 1 until a radio was read.
  int RadioModel = 6310;
  int RadioFamily = 1;
  bool identityRead = false;
  // As the radio gave it ("0A1B2C"); empty until read.
  std::string SerialNumber;

  // A radio has been read and is on screen.
  bool SessionActive = false;
  // Factory values wait to be applied ("m0" goes first in the next pass).
  bool DefaultsPending = false;
  // The radio listens for commands; "m>", ESC and the RF tools' data mode end that.
  bool configMode = false;

  // Every parameter is held the same way, as the number its control stands for.
  // Edited: the type the panels (and on family 2 the Standard/Repeater buttons) select.
  Setting unitType;
  // Router mode: 1 Point-Point, 0 Point-MultiPoint; on family 2 the same buttons read Standard
  // (1) and Repeater Mode (0) and follow the unit type. -1 (neither button) until read, or when
  // the radio's replies matched neither mode.
  Setting routerMode{.confirmed = -1, .edited = -1};
  // Serial protocol: 0 Transparent, 1 Modbus, 2 DNP3; not read (and -1) when the radio has no
  // protocol command.
  Setting serialProtocol{.confirmed = -1, .edited = -1};
  // Baud rate in bit/s: confirmed is the rate the radio answered at (0 when unknown), edited the
  // chosen one (0 when no listed rate is chosen).
  Setting baudRate;
  // Protocol mode: the item index; the item's text carries the mode code (ProtocolModeCodes).
  Setting protocolMode;

  Setting networkNumber, repeaterNetwork, networkKey, roamingMode, serialPortSettings, accessMode,
      transmitDelay, maximumPacket, minimumPacket, baseSlot, packetRetry, hopDuration, frequency,
      power, range, numberofRemotes, redundantTransmit, banner, escapeSeq, baseDCD;

  bool protocolSupported() const { return serialProtocol.read; }
};

// The parameters a pass can write, in the order it writes them.
enum class Field {
  UnitType,
  NetworkNumber,
  RepeaterNetwork,
  NetworkKey,
  RoamingMode,
  SerialProtocol,
  RouterMode,
  BaudRate,
  SerialPortSettings,
  ProtocolMode,
  AccessMode,
  TransmitDelay,
  MaximumPacket,
  MinimumPacket,
  BaseSlot,
  PacketRetry,
  HopDuration,
  Frequency,
  Power,
  Range,
  NumberofRemotes,
  RedundantTransmit,
  Banner,
  BaseDCD,
  EscapeSeq
};

// The parameter's two values in the record.
Setting& SettingOf(RadioConfig& c, Field field);
const Setting& SettingOf(const RadioConfig& c, Field field);
// Whether the radio at hand has the parameter (family, model, protocol command, what it read).
bool Offered(const RadioConfig& c, Field field);
// Whether the parameter is offered and its edited value differs from the confirmed one. The
// display marks exactly these red and apply writes exactly these.
bool Changed(const RadioConfig& c, Field field);
// Whether any parameter is changed.
bool AnyChanged(const RadioConfig& c);
// The number of parameters the read-out asked for that the radio gave no value for.
int UnreadCount(const RadioConfig& c);
