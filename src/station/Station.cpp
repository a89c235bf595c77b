// SPDX-License-Identifier: Apache-2.0
// PLACEHOLDER so the view links until the engine lands; never to be merged into main.
#include "Station.h"

namespace {
std::vector<SlotView> none;
bool on = false;
}  // namespace

Station::Station(QObject* parent) : QObject(parent) {}
Station::~Station() = default;
bool Station::start(const Inputs&, QString&) {
  on = true;
  return true;
}
void Station::stop() {
  on = false;
  emit stopped();
}
bool Station::running() const { return on; }
const std::vector<SlotView>& Station::slotViews() const { return none; }
StationCounts Station::counts() const { return {}; }
