// SPDX-License-Identifier: Apache-2.0
#include "SlotList.h"

#include <QFileInfo>

namespace {
// A target such as /dev/serial/by-id/usb-... is a link to the node udev reports.
bool namesNode(const QString& target, const QString& node) {
  return target == node || QFileInfo(target).canonicalFilePath() == node;
}
}  // namespace

SlotList::SlotList(const PortMap& ports) {
  for (const auto& [number, target] : ports) {
    Slot slot;
    slot.name = "COM" + QString::number(number);
    slot.portTarget = QString::fromStdString(target);
    slots_.push_back(slot);
  }
}

const Slot* SlotList::find(const QString& name) const {
  const auto i = named(name);
  return i ? &slots_[*i] : nullptr;
}

std::optional<std::size_t> SlotList::named(const QString& name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return i;
  return std::nullopt;
}

std::optional<std::size_t> SlotList::portOfMapAt(const QString& devicePath) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].portTarget.isEmpty() && namesNode(slots_[i].portTarget, devicePath)) return i;
  return std::nullopt;
}

std::size_t SlotList::slotFor(const UsbAdapter& adapter) {
  if (const auto port = portOfMapAt(adapter.devicePath)) return *port;
  // Its own name first; one that a present adapter (or a port of the map) carries is taken.
  for (const QString& name : {AdapterId(adapter), adapter.location, adapter.devicePath}) {
    if (name.isEmpty()) continue;
    const auto i = named(name);
    if (!i) {
      slots_.push_back(Slot{name, {}, {}, {}, true, {}});
      return slots_.size() - 1;
    }
    if (!slots_[*i].present && slots_[*i].portTarget.isEmpty()) return *i;
  }
  // Every name is held by a present slot: the one named after this very node missed its
  // adapter's removal, and this is what stands at that node now.
  if (const auto i = named(adapter.devicePath)) return *i;
  slots_.push_back(Slot{adapter.devicePath, {}, {}, {}, true, {}});
  return slots_.size() - 1;
}

std::size_t SlotList::adapterAdded(const UsbAdapter& adapter, const QString& problem) {
  const std::size_t i = slotFor(adapter);
  Slot& slot = slots_[i];
  slot.device = adapter.devicePath;
  slot.adapterId = AdapterId(adapter);
  slot.present = true;
  slot.problem = problem;
  return i;
}

std::optional<std::size_t> SlotList::adapterRemoved(const QString& devicePath) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.present || slot.device != devicePath) continue;
    slot.present = false;
    slot.device.clear();
    slot.problem.clear();
    return i;
  }
  return std::nullopt;
}
