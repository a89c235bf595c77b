// SPDX-License-Identifier: Apache-2.0
#pragma once
// The checks an RF tool makes before it starts, in the order they are made, with the message
// each refusal shows and what follows it.
#include <string>
#include <vector>

#include "MessageBox.h"
#include "Preferences.h"
#include "RadioConfig.h"
#include "ToolTraffic.h"

enum class Refusal {
  Stop,          // the tool does not start; the stop routine runs
  StopOnCancel,  // OK goes on with the next check, Cancel stops
  Refuse,        // the tool does not start and nothing else changes
};

struct FailedCheck {
  const char* text;
  const char* caption;
  MessageButtons buttons;
  Refusal refusal;
};

struct ToolInputs {
  bool pointMultiPoint = false;
  bool transparent = false;
  bool dnp3 = false;
  int transmitDelay = 0;  // track-bar position
  int minimumPacket = 0;  // up-down position
  int baudRate = 0;       // bit/s; 0 when the list shows no rate
  bool dcdShown = false;  // the terminal page's DCD indicator
  RadioVariant variant = RadioVariant::Standard;
};

// The settings as the pages show them (the edited values).
ToolInputs InputsOf(const RadioConfig& c, bool dcdShown, RadioVariant variant);

// Every check the tool fails, in order.
std::vector<FailedCheck> FailedChecks(RfTool tool, const ToolInputs& in);
