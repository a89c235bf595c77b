// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a run is to write, checked whole before any radio is touched: the settings file, the
// --set values and the per-radio CSV rows. Each value says where it came from, so a value a
// radio cannot take is named by its line and field.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Parameters.h"

// A CSV holds a row of a few hundred bytes per radio.
inline constexpr std::size_t kMaxValuesFileSize = 1 << 20;

struct Assignment {
  const Parameter* parameter;
  int value;
  std::string origin;  // "--set power=1", "units.csv line 3, field power"
};

struct InputError {
  int code;  // sysexits
  std::string text;
};

struct RunInputs {
  std::optional<std::string> settingsText;
  std::vector<Assignment> sets;
  // Per radio, by serial number as the radio gives it ("0A1B2C").
  std::optional<std::map<std::string, std::vector<Assignment>>> rows;
};

// Reads a file of at most maxSize bytes; the error names a missing file (66) or an unreadable
// or oversized one (65).
std::optional<InputError> ReadInputFile(const std::string& path, std::size_t maxSize,
                                        std::string& text);

std::optional<InputError> ReadSettingsFile(const std::string& path, RunInputs& inputs);
// "NAME=VALUE": a known name and a decimal value within the parameter's range.
std::optional<InputError> ParseSet(const std::string& text, RunInputs& inputs);
// The CSV's text in any form CsvRecords.h reads (as spreadsheets save it): a header naming
// serial_number and parameters, then one row per radio.
std::optional<InputError> ParseValues(const std::string& fileName, const std::string& text,
                                      RunInputs& inputs);

// The serial number as a key: without blanks, upper case ("0a 1b 2c" is "0A1B2C").
std::string SerialKey(const std::string& text);
