// SPDX-License-Identifier: Apache-2.0
#pragma once
// The settings text of .cfg files and of the start-up snapshot: 28 decimal values, each followed
// by a comma (the last one too), no blanks and no line end.
#include <cstddef>
#include <string>

#include "RadioConfig.h"

inline constexpr int kSettingsTextValues = 28;
// 28 values of at most 11 characters and their commas make 336 bytes; even with an editor's
// blanks and line ends a settings file stays far below this.
inline constexpr std::size_t kMaxSettingsFileSize = 64 << 10;

// The text of the radio's confirmed values; a parameter the radio gave no value for is -1.
std::string ConfigSnapshot(const RadioConfig& s);

// Takes the next value off the front of the text. A field that is not a number gives 0; with no
// comma left the result is 0 and the text stays as it is, so every later field is 0 too.
int NextConfigValue(std::string& text);
