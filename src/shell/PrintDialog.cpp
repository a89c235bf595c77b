// SPDX-License-Identifier: Apache-2.0
#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
// A function-local static, so the hook exists on first use whichever function is called first.
PrintDialogRunner& runner() {
  static PrintDialogRunner r;
  return r;
}
}  // namespace

void SetPrintDialogRunner(PrintDialogRunner r) { runner() = std::move(r); }

bool RunPrintDialog(QPrinter& printer, bool selectionAvailable, QWidget* parent) {
  // A runner decides alone and fills in the printer itself. The selection flag and parent are used
  // only by the real dialog.
  if (runner()) return runner()(printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAvailable);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  return dialog.exec() == QDialog::Accepted;
}
