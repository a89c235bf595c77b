// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which radio is attached: its model and family, and what each model offers (item lists,
// network-number range, track-bar limits, the hop-duration factor). Model 6311 has no lists of
// its own; it gets those of its nearest relative, the 6310.
#include <string>
#include <vector>

struct RadioIdentity {
  int model;
  int family;
};
// The model query's code: 0/1 6310, 2 6311, 3 420 family 2, 4 6350 family 2, 5 420 family 1,
// 6 6350 family 1; any other code is taken for a 6310.
RadioIdentity IdentityFromModelCode(int code);

std::vector<std::string> FrequencyItems(int model);
std::vector<std::string> PowerItems(int model);
// The items of the serial-settings list, in the order of the "qs" codes: the six first ones,
// and all nine when the radio has the serial-protocol command.
std::vector<std::string> SerialFormatTexts(bool withProtocol);
// The rates the radio and the PC port are set to, slowest first: the lists of the windows, the
// scan's steps and the rates a settings file or the command line may name.
const std::vector<int>& ListedRates();
// The protocol-mode codes in the order of the list's items ("Mode 00" ... "Mode 14").
const std::vector<std::string>& ProtocolModeCodes();
// Network numbers 0..N-1: 63 on the 6310 (and 6311), 32 on the 420 and 6350.
int NetworkNumberCount(int model);
// Milliseconds per hop-duration step.
double HopDurationFactor(int model);
int HopDurationMinimum(int model);
int BaseSlotMaximum(int model);
// Only the 6310 knows its distance from the base (the 6311 shares its lists, not this).
bool HasRange(int model);
