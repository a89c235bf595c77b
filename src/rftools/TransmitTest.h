// SPDX-License-Identifier: Apache-2.0
#pragma once
// The start of the transmit test (the Send Data button): its checks, the radio into data mode,
// and the test window shown until it closes.
#include "RadioConfig.h"

class TTransmitForm;

// dcdShown: the main indicator bar shows "DCD".
void SendRFData(RadioConfig& config, bool dcdShown, TTransmitForm& form);
