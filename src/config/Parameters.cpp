// SPDX-License-Identifier: Apache-2.0
#include "Parameters.h"

std::string ParameterHelp() {
  std::string text = "Parameters (--set NAME=VALUE, the CSV header, JSON):\n";
  // Two lines per parameter: its name and range, then its meaning when that text is not empty,
  // then an indented line naming its radios.
  for (const Parameter& p : Parameters()) {
    text += "  " + std::string(p.name) + "  " + std::to_string(p.lowest) + ".." +
            std::to_string(p.highest);
    if (*p.meaning) text += "  " + std::string(p.meaning);
    text += "\n      " + std::string(p.radios) + "\n";
  }
  return text;
}
