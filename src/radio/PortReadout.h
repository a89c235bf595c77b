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

// The log names how the replies end. `prefs` is the copy of the preferences the read-out
// follows (the exchange settings, the RSSI calibration); a worker thread passes its own.
ReadoutResult ReadRadioOnPort(CommPort& port, RadioConfig& config, const ReadoutProgress& progress,
                              const Preferences& prefs);

// The port takes on the radio's character format (data bits, parity, stop bits).
void UseSerialFormat(CommPort& port, const SerialFormat& format);
