#include "ApplyOnPort.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "ReadoutDecoding.h"

ApplyLink PortApplyLink() {
  ApplyLink link;
  link.send = [](const std::string& command) { return SendCommand(command, kCommandAttempts); };
  link.writeRaw = [](const std::string& bytes) {
    WriteCommData(bytes.data(), static_cast<int>(bytes.size()));
  };
  link.pause = [](int ms) { Pause(ms); };
  link.emptyReceiveBuffer = [] { ResetReceiveBuffer(); };
  link.portRate = [] {
    CommSettingsRecord dcb = CommSettings;
    GetCommState(dcb);
    return static_cast<int>(dcb.BaudRate);
  };
  link.setPortRate = [](int rate) {
    GetCommState(CommSettings);
    CommSettings.BaudRate = static_cast<uint32_t>(rate);
    SetCommState(CommSettings);
  };
  link.setPortFormat = [](int item) {
    const std::optional<SerialFormat> f = SerialFormatFor(Hex2(item));
    if (!f || f->index < 0) return;
    CommSettings.ByteSize = static_cast<uint8_t>(f->dataBits);
    CommSettings.Parity = f->parityCode;
    CommSettings.StopBits = f->stopBits == 1 ? ONESTOPBIT : TWOSTOPBITS;
    SetCommState(CommSettings);
  };
  // The manual connection's wake-up, on the port in use at its current settings. A radio that
  // honours the escape text only once after a reset stays silent here; the log says why the
  // pass wrote nothing.
  link.wake = [] {
    if (WakeRadio(WakeProfile::Dialog).find("Error") != std::string::npos) return true;
    WriteLogFile("Apply: the radio did not answer the escape text; no setting was written.", true);
    return false;
  };
  return link;
}
