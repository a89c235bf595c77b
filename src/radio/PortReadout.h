#pragma once
// The read-out on the open port: the radio in configuration mode at the line settings in
// CommSettings. The whole read-out holds the line, so nothing else talks to the radio meanwhile.
#include <functional>

#include "ParameterReadout.h"

struct ReadoutProgress {
  std::function<void()> step = [] {};
  std::function<bool()> cancelled = [] { return false; };
};

ReadoutResult ReadRadioOnPort(RadioConfig& config, const ReadoutProgress& progress);
