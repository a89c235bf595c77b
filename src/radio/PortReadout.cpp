#include "PortReadout.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Preferences.h"

namespace {
ReadoutLink portLink(const ReadoutProgress& progress) {
  ReadoutLink link;
  link.send = [](const std::string& query) { return SendCommand(query, kCommandAttempts); };
  link.writeRaw = [](const std::string& command) { WriteRawCommand(command); };
  link.pause = [](int ms) { Pause(ms); };
  link.setRts = [](bool on) { EscapeCommFunction(on ? SETRTS : CLRRTS); };
  link.cts = []() -> std::optional<bool> {
    uint32_t status = 0;
    if (!GetCommModemStatus(status)) return std::nullopt;
    return (status & MS_CTS_ON) != 0;
  };
  link.useFormat = [](const SerialFormat& format) {
    CommSettings.ByteSize = static_cast<uint8_t>(format.dataBits);
    CommSettings.Parity = format.parityCode;
    CommSettings.StopBits = format.stopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
    SetCommState(CommSettings);
  };
  link.log = [](const std::string& line) { WriteLogFile(line, true); };
  link.step = progress.step;
  link.cancelled = progress.cancelled;
  return link;
}
}  // namespace

ReadoutResult ReadRadioOnPort(RadioConfig& config, const ReadoutProgress& progress) {
  const ExchangeScope line;
  if (!line.held()) {
    ReadoutResult refused;
    refused.outcome = ReadoutResult::Outcome::Cancelled;
    return refused;
  }
  ReadoutInputs inputs;
  inputs.portRate = static_cast<int>(CommSettings.BaudRate);
  inputs.ctsCheck = CurrentRadioVariant() == RadioVariant::Standard;
  return ReadParameters(config, inputs, portLink(progress));
}
