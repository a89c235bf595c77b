// SPDX-License-Identifier: Apache-2.0
#include "ApplyPass.h"

#include "ParameterTable.h"
#include "RadioIdentity.h"

int BaudDivisor(int model, int rate, bool protocolSupported) {
  const bool slowCode = model == 420 || model == 6350;
  if (rate == 1200 && slowCode && protocolSupported) return 255;
  const int base = model == 420 ? 345600 : model == 6350 ? 460800 : 230400;
  return base / rate - 1;
}

namespace {

// A parameter's command letters with an argument: "wb1", "qp0", "sd?".
std::string commandOf(Field field, const std::string& arg) {
  return ParameterOf(field).command + arg;
}

class Pass {
 public:
  Pass(RadioConfig& s, const ApplyLink& link) : s_(s), link_(link) {}

  ApplyResult run() {
    if (stopped()) return result_;
    if (!s_.configMode) {
      if (!link_.wake || !link_.wake()) {
        result_.failed = true;
        return result_;
      }
      s_.configMode = true;
    }
    wakePrompt();
    restoreFactorySettings();
    for (const Parameter& p : Parameters()) write(p);
    if (!result_.failed && !stopped()) finish();
    return result_;
  }

 private:
  // True (and the pass failed) once the caller has cancelled: nothing more goes to the radio.
  bool stopped() {
    if (!link_.cancelled || !link_.cancelled()) return false;
    result_.failed = true;
    return true;
  }

  // Sends a command; false (and the pass failed) unless the reply is exactly `expected`.
  bool exchange(const std::string& command, const std::string& expected) {
    if (stopped()) return false;
    const std::string reply = link_.send(command);
    if (reply == expected) return true;
    if (reply.empty()) result_.unconfirmed.push_back(command);
    result_.failed = true;
    return false;
  }

  void wakePrompt() {
    link_.emptyReceiveBuffer();
    link_.pause(1);
    link_.writeRaw("\r");
    link_.pause(100);
  }

  void write(const Parameter& p) {
    switch (p.field) {
      case Field::UnitType: return unitType();
      case Field::SerialProtocol: return serialProtocol();
      case Field::RouterMode: return routerMode();
      case Field::BaudRate: return baudRate();
      default: return writeValue(p);
    }
  }

  // The command letters and the coded edited value, verified against the same argument. A
  // value without an argument fails without a command.
  void writeValue(const Parameter& p) {
    if (!Changed(s_, p.field)) return;
    Setting& v = s_.*p.setting;
    const std::optional<std::string> arg = EncodeValue(s_, p, v.edited);
    if (!arg) {
      result_.failed = true;
      return;
    }
    if (result_.failed && WaitsForCleanPass(p.coding)) return;
    if (!exchange(p.command + *arg, *arg)) return;
    v.confirm();
    result_.verified.insert(p.field);
  }

  // "m0": the radio takes its factory settings, 9600 bit/s among them. The rate is settled here
  // rather than in the baud-rate step, so a pass that ends before that step still names it.
  void restoreFactorySettings() {
    if (!s_.DefaultsPending || stopped()) return;
    link_.writeRaw("m0\r");
    result_.defaultsRestored = true;
    if (Changed(s_, Field::BaudRate)) settleFactoryRate();
  }

  void settleFactoryRate() {
    s_.DefaultsPending = false;
    s_.baudRate.confirmed = 9600;
    result_.verified.insert(Field::BaudRate);
  }

  // 1 Point-Point (Standard Mode on family 2), 0 Point-MultiPoint (Repeater Mode).
  void confirmRouter(int mode) { s_.routerMode.confirmed = mode; }

  void unitType() {
    if (!Changed(s_, Field::UnitType)) return;
    const int type = s_.unitType.edited;
    if (!exchange(commandOf(Field::UnitType, std::to_string(type)), std::to_string(type))) return;
    if (type == kBase || type == kRoot) {
      // A base-side unit neither roams nor has a distance from the base; the steps below
      // write both in this pass when the radio still holds other values.
      s_.roamingMode.edited = 0;
      s_.range.edited = 0;
    }
    s_.unitType.confirm();
    if (type == kRoot || type == kRepeater)
      confirmRouter(0);
    else if (s_.RadioFamily == 2)
      confirmRouter(1);
    result_.verified.insert(Field::UnitType);
  }

  void serialProtocol() {
    if (!Changed(s_, Field::SerialProtocol)) return;
    const int chosen = s_.serialProtocol.edited;
    if (chosen == 1)
      serialRouting("01", 1);
    else if (chosen == 2 && s_.RadioFamily == 1)
      serialRouting("02", 2);
    else if (chosen == 0 && exchange(commandOf(Field::SerialProtocol, "0"), "00"))
      confirmProtocol(0);
    link_.pause(150);
  }

  // Modbus and DNP3; on family 1 the radio's routing follows ("wd30", "wu0").
  void serialRouting(const char* expected, int protocol) {
    if (!exchange(commandOf(Field::SerialProtocol, std::to_string(protocol)), expected)) return;
    if (s_.RadioFamily == 1) {
      if (!exchange("wd30", "30") || !exchange("wu0", "0")) return;
      // "wd30" with "wu0" is Point-MultiPoint, as the read-out would report it.
      confirmRouter(0);
      s_.routerMode.edited = 0;
    }
    confirmProtocol(protocol);
  }

  void confirmProtocol(int protocol) {
    s_.serialProtocol.confirmed = protocol;
    result_.verified.insert(Field::SerialProtocol);
  }

  void routerMode() {
    if (!Changed(s_, Field::RouterMode)) return;
    // A radio running Modbus or DNP3 needs the routing its protocol switch set ("wd30" with
    // "wu0"), so the router choice is brought back to that whatever button was chosen. A
    // transparent radio, and one without the protocol command, gets the mode the user chose.
    const bool serialProtocol = s_.protocolSupported() && s_.serialProtocol.confirmed != 0;
    if (serialProtocol) return keepProtocolRouting();
    if (s_.routerMode.edited == 1) return pointPoint();
    pointMultiPoint();
  }

  void keepProtocolRouting() {
    if (!exchange("wu0", "0") || !exchange("wd30", "30")) return;
    s_.redundantTransmit.edited = 0;
    confirmRouter(0);
    s_.routerMode.edited = 0;
    result_.verified.insert(Field::RouterMode);
  }

  void pointPoint() {
    if (!exchange("wd30", "30") || !exchange("wu1", "1")) return;
    s_.redundantTransmit.edited = 0;
    confirmRouter(1);
    result_.verified.insert(Field::RouterMode);
  }

  void pointMultiPoint() {
    const bool base = s_.unitType.confirmed == kBase;
    if (!exchange(base ? "wd3f" : "wd30", base ? "3F" : "30")) return;
    if (result_.failed || !exchange("wu0", "0")) return;
    s_.redundantTransmit.edited = 1;
    confirmRouter(0);
    result_.verified.insert(Field::RouterMode);
  }

  void baudRate() {
    if (!Changed(s_, Field::BaudRate)) return;
    const int rate = s_.baudRate.edited;
    if (s_.DefaultsPending) {
      // Only an "m0" that went out has put the radio back to 9600 bit/s.
      if (!result_.defaultsRestored) {
        result_.failed = true;
        return;
      }
      settleFactoryRate();
      return;
    }
    if (rate <= 0 || stopped()) {
      result_.failed = true;
      return;
    }
    const std::string arg = Hex2(BaudDivisor(s_.RadioModel, rate, s_.protocolSupported()));
    // The radio changes its rate as soon as it takes "sd", so no reply can be read at the old
    // rate; the PC port follows and the new rate is checked with "sd?".
    link_.writeRaw("\r");
    link_.pause(100);
    link_.writeRaw(commandOf(Field::BaudRate, arg));
    link_.pause(100);
    link_.writeRaw("\r");
    link_.pause(100);
    link_.setPortRate(rate);
    link_.pause(100);
    link_.writeRaw("\r");
    link_.pause(200);
    if (!exchange(commandOf(Field::BaudRate, "?"), arg)) return;
    s_.baudRate.confirmed = rate;
    result_.verified.insert(Field::BaudRate);
  }

  // The radio stores its settings and leaves configuration mode. After factory defaults it
  // comes back at its factory rate, which the PC port then follows.
  void finish() {
    s_.DefaultsPending = false;
    link_.send("m>");
    if (link_.lastWentOut && !link_.lastWentOut()) {
      // Cancelled before the store went out: the radio keeps what it had stored.
      result_.failed = true;
      return;
    }
    result_.stored = true;
    s_.configMode = false;
    // The radio now talks in its new character format; the PC port follows, or the next
    // wake-up would go unheard.
    if (result_.verified.contains(Field::SerialPortSettings) && link_.setPortFormat)
      link_.setPortFormat(s_.serialPortSettings.confirmed);
    const int rate = s_.baudRate.confirmed;
    if (rate > 0 && link_.portRate() != rate) link_.setPortRate(rate);
  }

  RadioConfig& s_;
  const ApplyLink& link_;
  ApplyResult result_;
};

}  // namespace

ApplyResult RunApplyPass(RadioConfig& s, const ApplyLink& link) { return Pass(s, link).run(); }
