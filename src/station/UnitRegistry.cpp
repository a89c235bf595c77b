// SPDX-License-Identifier: Apache-2.0
#include "UnitRegistry.h"

std::optional<QString> UnitRegistry::arrive(const std::string& key, int slot,
                                            const QString& slotName) {
  const std::lock_guard lock(mutex_);
  // Arriving replaces any earlier entry for this slot and resets its clash flag.
  Present& mine = present_[slot] = {key, slotName, false};
  std::optional<QString> other;
  // Every other slot giving the same key is marked, and so is this one. With several, the name
  // returned is the last in slot order: if slots 1 and 4 hold the key and slot 2 arrives, slot 4
  // is named.
  for (auto& [s, unit] : present_) {
    if (s == slot || unit.key != key) continue;
    unit.clash = mine.clash = true;
    other = unit.slotName;
  }
  return other;
}

bool UnitRegistry::clashes(int slot) const {
  const std::lock_guard lock(mutex_);
  const auto i = present_.find(slot);
  return i != present_.end() && i->second.clash;
}

// Leaving does not clear the clash flag of the slot that stays; that flag changes only when that
// slot arrives again.
void UnitRegistry::leave(int slot) {
  const std::lock_guard lock(mutex_);
  present_.erase(slot);
}

bool UnitRegistry::provisioned(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  return provisioned_.contains(key);
}

void UnitRegistry::markProvisioned(const std::string& key) {
  const std::lock_guard lock(mutex_);
  provisioned_.insert(key);
}
