// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bi-directional packet-success window ("BiDirectional Packets"). It exists for the whole
// run and is shown while the bi-directional test runs, when the View menu asks for it.
#include "PacketForm.h"

class TKD6Form : public TPacketForm {
 public:
  explicit TKD6Form(QWidget* parent = nullptr);
};
