// SPDX-License-Identifier: Apache-2.0
#pragma once
// The receive-only packet-success window ("Received Packets"). It exists for the whole run and
// is shown while the receive-only test runs, when the View menu asks for it.
#include "PacketForm.h"

class TKD1Form : public TPacketForm {
 public:
  explicit TKD1Form(QWidget* parent = nullptr);
};
