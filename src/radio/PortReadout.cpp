// SPDX-License-Identifier: Apache-2.0
#include "PortReadout.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"

// Edits the port's own settings record in place and applies it with setState; any stop-bit count
// other than 1 gives two stop bits.
void UseSerialFormat(CommPort& port, const SerialFormat& format) {
  CommSettingsRecord& dcb = port.settings();
  dcb.ByteSize = static_cast<uint8_t>(format.dataBits);
  dcb.Parity = format.parityCode;
  dcb.StopBits = format.stopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
  port.setState(dcb);
}

namespace {
ReadoutLink portLink(CommPort& port, const ReadoutProgress& progress,
                     const ExchangeSettings& exchange) {
  ReadoutLink link;
  // The exchange settings are copied into the lambda, but the port is held by reference. The link
  // must therefore not outlive the port; here it lives only for the ReadParameters call.
  link.send = [&port, exchange, cancelled = progress.cancelled](const std::string& query) {
    return SendCommand(port, query, exchange, kCommandAttempts, cancelled);
  };
  link.writeRaw = [&port](const std::string& command) { WriteRawCommand(port, command); };
  link.restoreRaw = [&port](const std::string& command) { WriteRestoreCommand(port, command); };
  link.pause = [&port](int ms) { Pause(port, ms); };
  link.setRts = [&port](bool on) { port.escapeFunction(on ? SETRTS : CLRRTS); };
  // Gives nothing when the modem status cannot be read, and the read-out then records no CTS
  // result.
  link.cts = [&port]() -> std::optional<bool> {
    uint32_t status = 0;
    if (!port.modemStatus(status)) return std::nullopt;
    return (status & MS_CTS_ON) != 0;
  };
  link.useFormat = [&port](const SerialFormat& format) { UseSerialFormat(port, format); };
  link.log = [](const std::string& line) { WriteLogFile(line, true); };
  link.step = progress.step;
  link.cancelled = progress.cancelled;
  return link;
}
}  // namespace

ReadoutResult ReadRadioOnPort(CommPort& port, RadioConfig& config, const ReadoutProgress& progress,
                              const Preferences& prefs) {
  const ExchangeSettings exchange = ExchangeSettingsOf(prefs);
  // The port is held for the whole read-out, so its many exchanges nest in one. When another
  // exchange holds the port, the result is Cancelled and the line and `config` are left untouched.
  const ExchangeScope line(port);
  if (!line.held()) {
    ReadoutResult refused;
    refused.outcome = ReadoutResult::Outcome::Cancelled;
    return refused;
  }
  const LogPortScope about(port.name().toStdString());
  LogReplyMode(exchange);
  ReadoutInputs inputs;
  inputs.portRate = static_cast<int>(port.settings().BaudRate);
  // Only the standard variant gets the CTS check at the end.
  inputs.ctsCheck = exchange.variant == RadioVariant::Standard;
  inputs.prefs = prefs;
  return ReadParameters(config, inputs, portLink(port, progress, exchange));
}
