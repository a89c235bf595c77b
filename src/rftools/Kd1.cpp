#include "Kd1.h"

TKD1Form::TKD1Form(QWidget* parent)
    : TPacketForm({"Received Packets",
                   148,
                   {92, 100},
                   50,
                   QColor(255, 0, 0),
                   16,
                   16,
                   20,
                   "Receive Packets",
                   534},
                  parent) {}
