#include "ApplyOnPort.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"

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
  // The manual connection's wake-up, on the port in use at its current settings.
  link.wake = [] {
    return WakeRadio(WakeProfile::Dialog).find("Error") != std::string::npos;
  };
  return link;
}
