#include "UnitTypeDisplay.h"

int SelectedUnitType(bool basePanelSelected, bool repeaterMode, int family) {
  if (family == 2 && repeaterMode) return basePanelSelected ? kRoot : kRepeater;
  return basePanelSelected ? kBase : kRemote;
}

bool IsBaseSide(int unitType) { return unitType == kBase || unitType == kRoot; }

std::string UnitTypeName(int unitType) {
  switch (unitType) {
    case kBase: return "BASE";
    case kRepeater: return "REPEATER";
    case kRoot: return "ROOT";
    default: return "REMOTE";
  }
}

std::string UnitTypeTitle(int unitType) {
  switch (unitType) {
    case kBase: return "Base Parameters";
    case kRepeater: return "Repeater Parameters";
    case kRoot: return "Root Parameters";
    default: return "Remote Parameters";
  }
}
