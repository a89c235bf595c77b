// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing the terminal's text: which lines go on which page, in which order the pages come
// out for several copies, and the drawing itself.
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

// A selection cut into lines at each CR LF or LF CR pair (a lone CR or LF stays in its line).
QStringList SelectionLines(const QString& selection);
// The lines of each page.
std::vector<QStringList> PageLines(const QStringList& lines, int linesPerPage);
// The pages in the order they are printed: the whole document once per copy when collated,
// otherwise each page `copies` times before the next.
std::vector<int> PrintOrder(int pageCount, int copies, bool collate);

inline constexpr int kPrintLeft = 20;  // printer units
// Prints the lines with the font, title "RuvUru", honouring the printer's copies and collate
// choice. False when the printer could not be started.
bool PrintText(QPrinter& printer, const QFont& font, const QStringList& lines);
