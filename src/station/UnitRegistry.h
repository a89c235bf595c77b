// SPDX-License-Identifier: Apache-2.0
#pragma once
// The units a station knows by serial number, shared by its slots' threads: which were
// provisioned in this run (seen again, they are verified only), and which stand on a slot now
// (two radios giving one serial number at once are both refused before anything is written).
#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class UnitRegistry {
 public:
  // The unit on `slot` (named `slotName`) gives this serial number key. Returns the name of
  // another slot whose present unit gives it too; both are then marked as clashing.
  std::optional<QString> arrive(const std::string& key, int slot, const QString& slotName);
  // Another unit gave this slot's serial number while it was present.
  bool clashes(int slot) const;
  // The slot's unit went.
  void leave(int slot);

  bool provisioned(const std::string& key) const;
  void markProvisioned(const std::string& key);

 private:
  struct Present {
    std::string key;
    QString slotName;
    bool clash = false;
  };
  mutable std::mutex mutex_;
  std::map<int, Present> present_;  // by slot
  std::set<std::string> provisioned_;
};
