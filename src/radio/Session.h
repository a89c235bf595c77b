// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's connection to a radio: the one port the windows share and its line settings.
// The main window owns it and hands it to the start-up window, the port dialog, the RF tools
// and the terminal page; no window reaches a port any other way.
#include "CommPort.h"

class Session {
 public:
  Session() : port_(CommPort::OnUiThread{}) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  CommPort& port() { return port_; }
  const CommPort& port() const { return port_; }
  // The working copy of the port's line settings (the Win32 DCB) that the radio procedures
  // fill and apply, and qlwizard.dat keeps.
  CommSettingsRecord& CommSettings() { return port_.settings(); }

 private:
  CommPort port_;
};
