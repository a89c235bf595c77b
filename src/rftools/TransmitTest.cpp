// SPDX-License-Identifier: Apache-2.0
#include "TransmitTest.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "RfToolsController.h"
#include "Translations.h"
#include "Transmit.h"

// Starts the transmit test. It refuses with a message when DCD is not shown or the serial
// protocol's edited value is 1. It then holds the line for the whole test and wakes the radio into
// configuration mode only when it is not there already. It sends "zc2" and "z>", each followed by
// CR, and then runs the form modally. The form's EnterConfig, reached on any close, writes the
// escape setting back and sets configMode again.
void SendRFData(RadioConfig& config, bool dcdShown, TTransmitForm& form) {
  CommPort& port = form.port();
  auto writeText = [&port](const std::string& text) {
    return port.write(text.data(), static_cast<int>(text.size()));
  };
  if (!dcdShown) {
    ShowMessage(TTransmitForm::tr(
                    "This test can only run when remote is linked to base.  Please check setup and "
                    "try again."),
                TTransmitForm::tr("DCD Error"), MB_OK);
    return;
  }
  if (config.serialProtocol.edited == 1) {
    ShowMessage(TTransmitForm::tr(
                    "This test cannot run in Modbus Mode.  Please switch modes and try again."),
                TTransmitForm::tr("Modbus Transmit Error"), MB_OK);
    return;
  }
  // The whole test is one operation on the line: nothing else reads or writes it meanwhile.
  const ExchangeScope line(port);
  // When the scope does not hold the line, the test ends without any message.
  if (!line.held()) return;
  if (!config.configMode) {
    if (WakeRadio(port, WakeProfile::Dialog, PreferredExchange()).find("Error") ==
        std::string::npos) {
      ShowMessage(TranslatedMessage(kNoRadioText), TranslatedMessage(kNoRadioCaption), MB_OK);
      return;
    }
    config.configMode = true;
  }
  writeText("\r");
  if (!writeText("zc2")) {
    ShowMessage(TTransmitForm::tr("Transmit Error.  Please try again"),
                TTransmitForm::tr("Transmit Test Error"), MB_OK);
    return;
  }
  writeText("\r");
  WriteLogFile("Sending RF transmit test", true);
  writeText("z>");
  writeText("\r");
  // From here on the radio is in data mode, until the form's EnterConfig sets this flag back.
  config.configMode = false;
  Pause(port, 100);
  // Bytes left over from the commands are dropped, so the memo shows only what arrives during the
  // test.
  port.resetReceiveBuffer();
  // This must be set before exec: SendData stops the timer and closes the window with a transmit
  // error while Config is null.
  form.Config = &config;
  form.ClearMemo();
  form.exec();
}
