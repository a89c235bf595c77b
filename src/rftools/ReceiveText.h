// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the radio streamed since the last look, for the RF tools' timer ticks.
#include <string>

class ReceiveRing;

// Takes every byte that stands in the port's receive ring and returns them in arrival order,
// leaving out CR and NUL bytes, so the tools' parsers never see carriage returns. Never waits.
std::string ReadReceiveText(ReceiveRing& ring);
