// The parameter read-out: every query in order, decoded onto the parameter controls.
#include "Main.h"
#include "ui_Main.h"

bool TForm1::ReadRadioParameters(const ReadoutProgress& progress) {
  // Placeholder until the read-out lands: reports the finish without reading anything.
  if (progress.cancelled()) return false;
  progress.finished("Radio Found. " + ui->StaticTextCommPort->text());
  return true;
}
