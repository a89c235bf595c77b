// SPDX-License-Identifier: Apache-2.0
#include "Kd1.h"

// The values follow PacketFormLayout's order. The bar's left edge at 50 matches the receive tick x
// of 50, so the ticks end at the bar. Captions use the TPacketForm context because that class
// translates them.
TKD1Form::TKD1Form(QWidget* parent)
    : TPacketForm({QT_TRANSLATE_NOOP("TPacketForm", "Received Packets"),
                   148,
                   {92, 100},
                   50,
                   QColor(255, 0, 0),
                   16,
                   16,
                   20,
                   QT_TRANSLATE_NOOP("TPacketForm", "Receive Packets"),
                   534},
                  parent) {}
