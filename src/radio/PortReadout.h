#pragma once
// The read-out on an open port: the radio in configuration mode at the port's working line
// settings. The whole read-out holds the port, so nothing else talks to the radio meanwhile.
#include <functional>

#include "ParameterReadout.h"

class CommPort;

struct ReadoutProgress {
  std::function<void()> step = [] {};
  std::function<bool()> cancelled = [] { return false; };
};

ReadoutResult ReadRadioOnPort(CommPort& port, RadioConfig& config, const ReadoutProgress& progress);
ReadoutResult ReadRadioOnPort(RadioConfig& config, const ReadoutProgress& progress);
