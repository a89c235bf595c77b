// SPDX-License-Identifier: Apache-2.0
#pragma once
// The read-out on an open port: the radio in configuration mode at the port's working line
// settings. The whole read-out holds the port, so nothing else talks to the radio meanwhile.
#include <functional>

#include "CommandProtocol.h"
#include "ParameterReadout.h"

class CommPort;

struct ReadoutProgress {
  std::function<void()> step = [] {};
  std::function<bool()> cancelled = [] { return false; };
};

// The log names how the replies end. A worker thread passes the settings it was handed.
ReadoutResult ReadRadioOnPort(CommPort& port, RadioConfig& config, const ReadoutProgress& progress,
                              const ExchangeSettings& exchange = PreferredExchange());
ReadoutResult ReadRadioOnPort(RadioConfig& config, const ReadoutProgress& progress);
