// SPDX-License-Identifier: Apache-2.0
#include "ApplyOnPort.h"

#include <memory>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "PortReadout.h"
#include "ReadoutDecoding.h"

ApplyLink PortApplyLink(CommPort& port, const ExchangeSettings& exchange,
                        const std::function<bool()>& cancelled) {
  ApplyLink link;
  // This flag is shared by send and lastWentOut. SendCommand records in it whether the last
  // command left the port, and the pass checks it after the store command.
  const auto wentOut = std::make_shared<bool>(false);
  link.send = [&port, exchange, cancelled, wentOut](const std::string& command) {
    return SendCommand(port, command, exchange, kCommandAttempts, cancelled, wentOut.get());
  };
  link.lastWentOut = [wentOut] { return *wentOut; };
  link.writeRaw = [&port](const std::string& bytes) {
    const WaitScope waiting(port);  // as a command's write: nothing cuts in while it waits
    port.write(bytes.data(), static_cast<int>(bytes.size()));
  };
  link.pause = [&port](int ms) { Pause(port, ms); };
  link.emptyReceiveBuffer = [&port] { port.resetReceiveBuffer(); };
  link.portRate = [&port] {
    // A copy of the settings is filled from the device, so the rate returned is the one in effect.
    CommSettingsRecord dcb = port.settings();
    port.getState(dcb);
    return static_cast<int>(dcb.BaudRate);
  };
  link.setPortRate = [&port](int rate) {
    // The port's own settings are refreshed first, so only the rate changes when they are set
    // back.
    port.getState(port.settings());
    port.settings().BaudRate = static_cast<uint32_t>(rate);
    port.setState(port.settings());
  };
  link.setPortFormat = [&port](int item) {
    // When there is no format for the item, or its index is negative, the port is left as it is.
    const std::optional<SerialFormat> f = SerialFormatFor(Hex2(item));
    if (f && f->index >= 0) UseSerialFormat(port, *f);
  };
  // The manual connection's wake-up, on the port in use at its current settings. A radio that
  // honours the escape text only once after a reset stays silent here; the log says why the
  // pass wrote nothing.
  link.wake = [&port, exchange] {
    // The wake counts as answered only when WakeRadio's text contains "Error". Otherwise the
    // failure is logged under the port's name.
    if (WakeRadio(port, WakeProfile::Dialog, exchange).find("Error") != std::string::npos)
      return true;
    const LogPortScope about(port.name().toStdString());
    WriteLogFile("Apply: the radio did not answer the escape text; no setting was written.", true);
    return false;
  };
  return link;
}

ApplyResult ApplyOnPort(CommPort& port, RadioConfig& config, const ExchangeSettings& exchange,
                        const ApplyWatch& watch) {
  const ExchangeScope line(port);
  if (!line.held()) {
    ApplyResult refused;
    refused.failed = true;
    return refused;
  }
  const LogPortScope about(port.name().toStdString());
  LogReplyMode(exchange);
  ApplyLink link = PortApplyLink(port, exchange, watch.cancelled);
  // The pass checks link.cancelled before each step, while the copy given to PortApplyLink reaches
  // SendCommand's tries.
  link.cancelled = watch.cancelled;
  if (watch.sending || watch.replied)
    link.send = [&watch, send = link.send](const std::string& command) {
      if (watch.sending) watch.sending(command);
      std::string reply = send(command);
      if (watch.replied) watch.replied(reply);
      return reply;
    };
  return RunApplyPass(config, link);
}
