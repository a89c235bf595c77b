// SPDX-License-Identifier: Apache-2.0
#pragma once
// The slots a station serves: the ports of the port map, then each USB serial adapter that
// appears while it runs, under a name that stays when the adapter goes and comes back. Plain
// data and procedures; the hotplug watch and the station drive them.
//
// A port of the map is bound to what the map names: the adapter plugged in at that node (or at
// the node a /dev/serial/by-id link there resolves to) is that port's, whichever it is. Any
// other adapter gets a slot of its own, named by AdapterId; when it comes back, at whatever
// node, it finds that slot again. An adapter whose name a present slot already carries (two
// adapters with one serial number) is named by where it is plugged in instead.
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "PortMap.h"
#include "UsbAdapter.h"

struct Slot {
  QString name;         // "COM3" for a port of the map; the adapter's name otherwise
  QString portTarget;   // the map's target ("/dev/ttyUSB0", "sim:..."); empty for an adapter's
  QString device;       // the adapter's node while it is plugged in; empty when none is seen
  QString adapterId;    // AdapterId of the adapter last seen here; empty when none
  bool present = true;  // false while its adapter is unplugged
  QString problem;      // why its node cannot be used (no permission); empty when it can
};

class SlotList {
 public:
  explicit SlotList(const PortMap& ports = {});

  const std::vector<Slot>& all() const { return slots_; }
  // The slot of that name, or nullptr.
  const Slot* find(const QString& name) const;

  // The index of the slot the adapter now stands behind (a new one for an adapter not seen
  // before). `problem` is why its node cannot be used, empty when it can.
  std::size_t adapterAdded(const UsbAdapter& adapter, const QString& problem = {});
  // The index of the slot whose adapter was at that node, which is then not present; nullopt
  // when no slot had it.
  std::optional<std::size_t> adapterRemoved(const QString& devicePath);

 private:
  std::optional<std::size_t> portOfMapAt(const QString& devicePath) const;
  std::optional<std::size_t> named(const QString& name) const;
  std::size_t slotFor(const UsbAdapter& adapter);

  std::vector<Slot> slots_;
};
