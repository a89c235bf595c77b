// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's factory settings by model and family, as edited values: nothing is sent at once.
// The next apply pass first has the radio restore its own factory settings ("m0"), then writes
// what still differs from the values the radio confirmed.
#include "RadioConfig.h"

// Sets every parameter's edited value to its factory value and marks the defaults pending.
// Confirmed values are left alone, so whatever the radio holds otherwise shows as changed.
void LoadFactoryDefaults(RadioConfig& c);
