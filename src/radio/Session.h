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

  // Runs the engine's `work` on a worker thread and returns once it has ended. The calling
  // (user-interface) thread goes on with its events meanwhile, none of them inside an exchange:
  // the work holds the port, so a handler that asks for it is refused rather than cutting into
  // the work's waits. The events wait until the work has taken the port (or ended), so none
  // takes the port ahead of it.
  void run(const std::function<void()>& work);
  // Whether run() is under way.
  bool running() const { return running_; }
  // Runs `fn` on the user-interface thread and returns once it has: how the work asks the
  // windows (a step to show, whether Cancel was clicked) at the moment it needs the answer.
  static void onUiThread(const std::function<void()>& fn);

 private:
  CommPort port_;
  std::atomic<bool> running_{false};
};
