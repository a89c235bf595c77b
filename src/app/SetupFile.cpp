// The saved setup qlwizard.dat: line settings, check marks, terminal options and port choice.
#include "Main.h"
#include "ui_Main.h"

void TForm1::connectSetupFile() {}
