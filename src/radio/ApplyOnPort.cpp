#include "ApplyOnPort.h"

#include <QThread>

#include "CommPort.h"
#include "CommandProtocol.h"

ApplyLink PortApplyLink() {
  ApplyLink link;
  link.send = [](const std::string& command) { return SendCommand(command, kCommandAttempts); };
  link.writeRaw = [](const std::string& bytes) {
    WriteCommData(bytes.data(), static_cast<int>(bytes.size()));
  };
  link.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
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
  return link;
}
