// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's parameters as the command line names them: the table itself is the engine's
// (ParameterTable.h); here is its help text.
#include <string>

#include "ParameterTable.h"

// "help parameters": one line per parameter with its range and radios.
std::string ParameterHelp();
