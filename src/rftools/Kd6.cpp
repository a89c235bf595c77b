#include "Kd6.h"

TKD6Form::TKD6Form(QWidget* parent)
    : TPacketForm({"BiDirectional Packets",
                   171,
                   {361, 115},
                   64,
                   QColor(255, 255, 0),
                   34,
                   26,
                   41,
                   "Bi-Directional Packets",
                   536},
                  parent) {}
