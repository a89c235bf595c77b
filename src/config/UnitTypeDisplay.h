// SPDX-License-Identifier: Apache-2.0
#pragma once
// The unit type as the Parameters page presents it: which panel is selected, the router
// buttons' meaning on family 2, and the texts that name the type.
#include <string>

enum UnitTypeCode { kRemote = 0, kBase = 1, kRepeater = 2, kRoot = 3 };

// Family 1 knows only BASE and REMOTE; on family 2 the Repeater Mode button turns them into
// ROOT and REPEATER.
int SelectedUnitType(bool basePanelSelected, bool repeaterMode, int family);
bool IsBaseSide(int unitType);
// "BASE", "REMOTE", "REPEATER", "ROOT".
std::string UnitTypeName(int unitType);
// The Parameters page title: "Base Parameters" ... "Repeater Parameters".
std::string UnitTypeTitle(int unitType);
