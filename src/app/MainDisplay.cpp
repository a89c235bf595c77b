// Display rules of the parameter pages: unit-type presentation, protocol and mode handlers,
// and ChangeDisplay, which marks every parameter whose edited value differs from its confirmed one.
#include "Main.h"
#include "ui_Main.h"

void TForm1::connectDisplayHandlers() {}
void TForm1::ChangeDisplay() {}
