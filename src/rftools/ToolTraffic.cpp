// SPDX-License-Identifier: Apache-2.0
#include "ToolTraffic.h"

#include "CommPort.h"
#include "EscapeText.h"
#include "Exchange.h"

namespace {
constexpr int kCommandPauseMs = 100;
constexpr int kIORadioWakeMs = 1000;

// The text goes out with no pause; the pause, if any, follows its CR.
void command(std::vector<WireStep>& steps, const char* text, int pauseMs = 0) {
  steps.push_back({text, 0});
  steps.push_back({"\r", pauseMs});
}
}  // namespace

bool UsesKyCommands(int model) { return model == 420 || model == 6350; }

// Only KD1 and RSSI on IORadio get the prefix and its CR, followed by a 1 s wait; every other case
// sends nothing.
std::vector<WireStep> WakeTraffic(RfTool tool, RadioVariant variant) {
  std::vector<WireStep> steps;
  if ((tool == RfTool::KD1 || tool == RfTool::RSSI) && variant == RadioVariant::IORadio)
    command(steps, kIORadioPrefix, kIORadioWakeMs);
  return steps;
}

std::vector<WireStep> StartTraffic(RfTool tool, int model) {
  std::vector<WireStep> steps;
  // Every start begins with a bare CR; Range and None send nothing else. KD6 on model 6350 sends
  // CR, "ky1", CR, "kd2", then CR and a 100 ms pause.
  steps.push_back({"\r", 0});
  if (tool == RfTool::KD1) {
    command(steps, "kd1", kCommandPauseMs);
  } else if (tool == RfTool::KD6 && UsesKyCommands(model)) {
    command(steps, "ky1");
    command(steps, "kd2", kCommandPauseMs);
  } else if (tool == RfTool::KD6) {
    command(steps, "kd6", kCommandPauseMs);
  } else if (tool == RfTool::RSSI) {
    // The scan logs its start before the pause.
    command(steps, "kd4");
  }
  return steps;
}

std::vector<WireStep> StopTraffic(int model, RadioVariant variant) {
  std::vector<WireStep> steps;
  if (UsesKyCommands(model)) {
    steps.push_back({"\r", 0});
    command(steps, "ky0", kCommandPauseMs);
  }
  command(steps, "kd0", kCommandPauseMs);
  // ESC with its own pause comes after "kd0".
  if (variant == RadioVariant::IORadio) steps.push_back({"\x1b", kCommandPauseMs});
  return steps;
}

void SendTraffic(CommPort& port, const std::vector<WireStep>& steps) {
  // The steps go out in order. A step's pause follows its write, and write results are not
  // checked.
  for (const WireStep& step : steps) {
    port.write(step.bytes.data(), static_cast<int>(step.bytes.size()));
    if (step.pauseMs > 0) Pause(port, step.pauseMs);
  }
}
