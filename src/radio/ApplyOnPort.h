// SPDX-License-Identifier: Apache-2.0
#pragma once
// The apply pass bound to an open port: every exchange with 3 tries (none after `cancelled`
// or the port's cancel says so), raw writes, pauses and the port's rate. The port must outlive
// the link.
#include <functional>
#include <string>

#include "ApplyPass.h"
#include "CommandProtocol.h"

class CommPort;

ApplyLink PortApplyLink(CommPort& port, const ExchangeSettings& exchange,
                        const std::function<bool()>& cancelled = {});

// What a caller follows of a pass, all of it optional.
struct ApplyWatch {
  // Asked before each step that reaches the radio: true ends the pass there as a failed one.
  std::function<bool()> cancelled;
  // An exchange goes out, and the reply it brought (empty when none).
  std::function<void(const std::string& command)> sending;
  std::function<void(const std::string& reply)> replied;
};

// One apply pass over `config` on the port, holding the port for its whole length; a port busy
// with another exchange is not touched and the pass counts as failed. The log names how the
// replies end first.
ApplyResult ApplyOnPort(CommPort& port, RadioConfig& config, const ExchangeSettings& exchange,
                        const ApplyWatch& watch = {});
