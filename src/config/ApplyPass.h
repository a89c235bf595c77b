#pragma once
// One apply pass: every parameter whose edited value differs from its confirmed value is
// written to the radio in a fixed order, each reply is compared with the argument as text, and
// only a verified write makes the edited value the confirmed one. The radio is reached through
// callbacks, so the pass runs the same against the port and against a scripted radio.
#include <functional>
#include <set>
#include <string>

#include "UnitTypeDisplay.h"

// One parameter: what the radio has confirmed and what the window shows now.
struct Setting {
  int confirmed = 0;
  int edited = 0;
  bool differs() const { return edited != confirmed; }
  void confirm() { confirmed = edited; }
};

// The radio configuration as the pass sees it: identity, both copies of every parameter and the
// flags that travel with them.
struct RadioSettings {
  int model = 6310;
  int family = 1;
  bool defaultsPending = false;

  // Edited: the type the panels (and on family 2 the Standard/Repeater buttons) select.
  Setting unitType;
  // Router mode: one confirmed flag per button (both 0 when the radio matched neither).
  int confirmedPointPoint = 0;
  int confirmedPointMultiPoint = 0;
  bool pointPointChecked = false;
  bool pointMultiPointChecked = false;
  // Serial protocol: one confirmed flag per button, -1 on all three when the radio has no
  // protocol command; `protocolMarked` is whether the buttons are shown as changed.
  int confirmedTransparent = -1;
  int confirmedModbus = -1;
  int confirmedDnp3 = -1;
  bool transparentChecked = false;
  bool modbusChecked = false;
  bool dnp3Checked = false;
  bool protocolMarked = false;
  // Baud rate: the confirmed rate in bit/s against the combo box text.
  int confirmedBaudRate = 0;
  std::string baudRateText;
  // Protocol mode: the item index, and the selected item's text that carries the mode code.
  Setting protocolMode;
  std::string protocolModeText;

  Setting networkNumber, repeaterNetwork, networkKey, roamingMode, serialPortSettings,
      accessMode, transmitDelay, maximumPacket, minimumPacket, baseSlot, packetRetry,
      hopDuration, frequency, power, range, numberofRemotes, redundantTransmit, banner,
      escapeSeq, baseDCD;

  bool protocolSupported() const { return confirmedTransparent != -1; }
};

// Whether the protocol buttons differ from the radio's protocol (the rule that marks them red).
bool SerialProtocolChanged(const RadioSettings& s);

// Parameters a pass can verify.
enum class Field {
  UnitType, NetworkNumber, RepeaterNetwork, NetworkKey, RoamingMode, SerialProtocol,
  RouterMode, BaudRate, SerialPortSettings, ProtocolMode, AccessMode, TransmitDelay,
  MaximumPacket, MinimumPacket, BaseSlot, PacketRetry, HopDuration, Frequency, Power, Range,
  NumberofRemotes, RedundantTransmit, Banner, BaseDCD, EscapeSeq
};

// How the pass reaches the radio and the PC port.
struct ApplyLink {
  // Exchanges a command and returns the radio's value (empty when nothing usable came).
  std::function<std::string(const std::string& command)> send;
  // Writes bytes as they are, with no CR added and no reply awaited.
  std::function<void(const std::string& bytes)> writeRaw;
  std::function<void(int ms)> pause;
  std::function<void()> emptyReceiveBuffer;
  // The PC port's rate: read, and set when the radio's rate changes.
  std::function<int()> portRate;
  std::function<void(int rate)> setPortRate;
};

struct ApplyResult {
  bool failed = false;
  std::set<Field> verified;
};

// Upper-case hexadecimal with at least two digits: 9 "09", 10 "0A", 287 "11F".
std::string Hex2(int value);
// The "sd" divisor for a rate on a model; 255 for 1200 bit/s on models 420 and 6350 when the
// radio has the protocol command.
int BaudDivisor(int model, int rate, bool protocolSupported);

// Runs one pass over `s`, updating confirmed values (and the few edited values the pass moves)
// as the radio verifies them. A pass without a failure ends with "m>".
ApplyResult RunApplyPass(RadioSettings& s, const ApplyLink& link);
