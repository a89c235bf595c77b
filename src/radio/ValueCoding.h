// SPDX-License-Identifier: Apache-2.0
#pragma once
// A parameter's value on the wire, by the coding the parameter table names for it: the value a
// reply gives, and the argument that writes a value. The read-out and the apply pass share it.
#include <optional>
#include <string>
#include <string_view>

#include "ParameterTable.h"

// Upper-case hexadecimal with at least two digits: 9 "09", 10 "0A", 287 "11F".
std::string Hex2(int value);

// The value a reply (neither empty nor "Error") gives the parameter on the radio at hand;
// nothing when it names none, which leaves the parameter as it was.
std::optional<int> DecodeValue(const RadioConfig& c, const Parameter& p, std::string_view reply);
// The argument that writes `value`; nothing when the coding has none for it.
std::optional<std::string> EncodeValue(const RadioConfig& c, const Parameter& p, int value);
// Whether a write of the coding goes out only while the apply pass has had no failure: the
// arguments looked up in a list (band, distance, escape mode).
bool WaitsForCleanPass(Coding coding);
