// Field editors: the track bars with their displays, the numeric edits with their up-downs and
// keystroke filters, and the baud-rate check.
#include "Main.h"
#include "ui_Main.h"

void TForm1::connectFieldEditors() {}
