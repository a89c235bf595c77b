// SPDX-License-Identifier: Apache-2.0
// The Edit menu on the terminal page: clipboard, select all, find and print.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBlock>

#include "PrintDialog.h"
#include "RuvUruPage.h"
#include "TerminalPrint.h"
#include "TextFindDialog.h"
#include "ui_RuvUru.h"

void RuvUruPage::Copy1Click() {
  if (ui->Memo1->hasFocus()) ui->Memo1->copy();
  if (ui->TransmitEdit->hasFocus()) ui->TransmitEdit->copy();
}

// Pasted text is only displayed; nothing is sent. The memo's change is told to the display
// thread as every edit of the memo is.
void RuvUruPage::Paste1Click() {
  if (!ui->Memo1->hasFocus()) return;
  ui->Memo1->setReadOnly(false);
  ui->Memo1->paste();
  ui->Memo1->setReadOnly(true);
}

void RuvUruPage::SelectAll1Click() { ui->Memo1->selectAll(); }

void RuvUruPage::Find1Click() {
  if (!FindDialog1) {
    FindDialog1 = new TextFindDialog(this);
    connect(FindDialog1, &TextFindDialog::findNext, this,
            [this](const QString& text) { FindDialog1Find(text); });
  }
  const int half = ui->Memo1->width() / 2;
  FindDialog1->move(half, half);
  FindDialog1->show();
}

// Forward and case-sensitive, from the end of the selection (the start when none).
void RuvUruPage::FindDialog1Find(const QString& pattern) {
  if (pattern.isEmpty()) return;
  QTextCursor cursor = ui->Memo1->textCursor();
  const int from = cursor.hasSelection() ? cursor.selectionEnd() : 0;
  const qsizetype at = ui->Memo1->document()->toRawText().indexOf(pattern, from);
  if (at < 0) return;
  cursor.setPosition(static_cast<int>(at));
  cursor.setPosition(static_cast<int>(at + pattern.size()), QTextCursor::KeepAnchor);
  ui->Memo1->setFocus();
  ui->Memo1->setTextCursor(cursor);
}

void RuvUruPage::Print1Click() {
  QPrinter printer;
  const bool selection = ui->Memo1->textCursor().hasSelection();
  if (!RunPrintDialog(printer, selection, this)) return;
  QStringList lines;
  if (printer.printRange() == QPrinter::Selection) {
    // The memo separates its lines with paragraph separators; printing cuts at CR LF.
    QString text = ui->Memo1->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    lines = SelectionLines(text);
  } else {
    for (QTextBlock b = ui->Memo1->document()->begin(); b.isValid(); b = b.next())
      lines.append(b.text());
  }
  // The memo's font at the size it has on screen.
  QFont font = ui->Memo1->font();
  font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
  PrintText(printer, font, lines);
}
