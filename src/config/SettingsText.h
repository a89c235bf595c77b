#pragma once
// The settings text of .cfg files and of the start-up snapshot: 28 decimal values, each followed
// by a comma (the last one too), no blanks and no line end.
#include <string>

#include "RadioConfig.h"

inline constexpr int kSettingsTextValues = 28;

// The text of the radio's confirmed values; a parameter the radio gave no value for is -1.
std::string ConfigSnapshot(const RadioConfig& s);

// Takes the next value off the front of the text. A field that is not a number gives 0; with no
// comma left the result is 0 and the text stays as it is, so every later field is 0 too.
int NextConfigValue(std::string& text);
