// SPDX-License-Identifier: Apache-2.0
#pragma once
// Loading a settings text (a .cfg file or the start-up snapshot) into the record's edited
// values. The radio itself changes only with the next apply.
#include <string>
#include <string_view>
#include <vector>

#include "RadioConfig.h"

struct SettingsLoad {
  // False when the text is no settings text (not 28 comma-ended numbers, or a value no
  // read-out gives): the record is left exactly as it was.
  bool loaded = false;
  // The parameters the file holds a value for that the radio at hand does not have (another
  // family, another model, a parameter it refused, a value none of its controls can hold), by
  // name. They are left as they were. The radio's own values always load.
  std::vector<std::string> skipped;
};

// A value of -1 (the file's radio gave none) leaves that parameter as it is; so do panel values
// that select no unit type and a rate of 0. A last value without its comma loads as 0.
SettingsLoad LoadSettingsText(RadioConfig& c, std::string_view text);
