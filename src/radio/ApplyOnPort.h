// SPDX-License-Identifier: Apache-2.0
#pragma once
// The apply pass bound to an open port: every exchange with 3 tries, raw writes, pauses and the
// port's rate. The port must outlive the link.
#include "ApplyPass.h"
#include "CommandProtocol.h"

class CommPort;

ApplyLink PortApplyLink(CommPort& port, const ExchangeSettings& exchange = PreferredExchange());
ApplyLink PortApplyLink();  // the current port

// One apply pass over `config` on the port, holding the port for its whole length; a port busy
// with another exchange is not touched and the pass counts as failed. The log names how the
// replies end first.
ApplyResult ApplyOnPort(CommPort& port, RadioConfig& config,
                        const ExchangeSettings& exchange = PreferredExchange());
