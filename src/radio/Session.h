// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's connection to a radio: the one port the windows share and its line settings.
// The main window owns it and hands it to the start-up window, the port dialog, the RF tools
// and the terminal page; no window reaches a port any other way.
#include <atomic>
#include <functional>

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

  // Runs the engine's `work` on the session's worker thread and returns once it has ended.
  // The calling (user-interface) thread goes on with its events meanwhile, outside any
  // exchange: the windows paint and their handlers run, and one that asks for the port is
  // refused as long as the work holds it, instead of cutting into the work's waits. The events
  // wait until the work has taken the port (or ended), so the work starts with an exchange.
  void run(const std::function<void()>& work);
  // Whether run() is under way.
  bool running() const { return running_; }

 private:
  CommPort port_;
  std::atomic<bool> running_{false};
};
