// SPDX-License-Identifier: Apache-2.0
#include "Kd6.h"

// The bar at 64 sits one pixel right of the bi-directional tick x of 63. The window is wider than
// the receive one to fit the longer caption.
TKD6Form::TKD6Form(QWidget* parent)
    : TPacketForm({QT_TRANSLATE_NOOP("TPacketForm", "BiDirectional Packets"),
                   171,
                   {361, 115},
                   64,
                   QColor(255, 255, 0),
                   34,
                   26,
                   41,
                   QT_TRANSLATE_NOOP("TPacketForm", "Bi-Directional Packets"),
                   536},
                  parent) {}
