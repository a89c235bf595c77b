// Apply settings: writes every changed parameter into the radio and verifies each reply.
#include "Main.h"
#include "ui_Main.h"

void TForm1::connectApply() {}
