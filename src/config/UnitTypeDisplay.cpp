// SPDX-License-Identifier: Apache-2.0
#include "UnitTypeDisplay.h"

#include "TranslatableText.h"

int SelectedUnitType(bool basePanelSelected, bool repeaterMode, int family) {
  if (family == 2 && repeaterMode) return basePanelSelected ? kRoot : kRepeater;
  return basePanelSelected ? kBase : kRemote;
}

bool IsBaseSide(int unitType) { return unitType == kBase || unitType == kRoot; }

std::string UnitTypeName(int unitType) {
  switch (unitType) {
    case kBase: return QT_TRANSLATE_NOOP("Messages", "BASE");
    case kRepeater: return QT_TRANSLATE_NOOP("Messages", "REPEATER");
    case kRoot: return QT_TRANSLATE_NOOP("Messages", "ROOT");
    default: return QT_TRANSLATE_NOOP("Messages", "REMOTE");
  }
}

std::string UnitTypeTitle(int unitType) {
  switch (unitType) {
    case kBase: return QT_TRANSLATE_NOOP("Messages", "Base Parameters");
    case kRepeater: return QT_TRANSLATE_NOOP("Messages", "Repeater Parameters");
    case kRoot: return QT_TRANSLATE_NOOP("Messages", "Root Parameters");
    default: return QT_TRANSLATE_NOOP("Messages", "Remote Parameters");
  }
}
