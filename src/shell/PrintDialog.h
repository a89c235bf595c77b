// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print dialog. Tests replace it to choose the printer's output (a PDF file), its range and
// copies instead of facing a modal dialog.
#include <functional>

class QPrinter;
class QWidget;

// True when the user confirmed; the printer then carries the choices made.
bool RunPrintDialog(QPrinter& printer, bool selectionAvailable, QWidget* parent);
using PrintDialogRunner = std::function<bool(QPrinter&)>;
void SetPrintDialogRunner(PrintDialogRunner runner);  // empty: the desktop's own dialog
