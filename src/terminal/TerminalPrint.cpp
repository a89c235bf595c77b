// SPDX-License-Identifier: Apache-2.0
#include "TerminalPrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

// A line ends only at a two-character pair, whose second character is skipped. For example,
// "a\r\nb\rc" gives "a" and "b\rc", and "a\r\n" gives "a" and an empty last line. An empty
// selection gives one empty line.
QStringList SelectionLines(const QString& selection) {
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < selection.size(); ++i) {
    const QChar c = selection[i];
    const bool pair = i + 1 < selection.size() && ((c == '\r' && selection[i + 1] == '\n') ||
                                                   (c == '\n' && selection[i + 1] == '\r'));
    if (pair) {
      lines.append(line);
      line.clear();
      ++i;
    } else {
      line += c;
    }
  }
  lines.append(line);
  return lines;
}

std::vector<QStringList> PageLines(const QStringList& lines, int linesPerPage) {
  std::vector<QStringList> pages;
  // The count is clamped so the loop always advances. For example, 25 lines at 10 per page give
  // pages of 10, 10 and 5. An empty list gives no pages.
  linesPerPage = std::max(linesPerPage, 1);
  for (qsizetype i = 0; i < lines.size(); i += linesPerPage)
    pages.push_back(lines.mid(i, linesPerPage));
  return pages;
}

// For two pages and two copies, collated gives 0,1,0,1 and uncollated gives 0,0,1,1. A copy count
// below 1 counts as 1, and zero pages give an empty order.
std::vector<int> PrintOrder(int pageCount, int copies, bool collate) {
  std::vector<int> order;
  copies = std::max(copies, 1);
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (int p = 0; p < pageCount; ++p) order.push_back(p);
  } else {
    for (int p = 0; p < pageCount; ++p)
      for (int c = 0; c < copies; ++c) order.push_back(p);
  }
  return order;
}

bool PrintText(QPrinter& printer, const QFont& font, const QStringList& lines) {
  // Copies are made here, the same way for every printer.
  const int copies = printer.copyCount();
  const bool collate = printer.collateCopies();
  // The count and collate choice are read before this reset, which keeps the driver from repeating
  // copies that PrintOrder already makes.
  printer.setCopyCount(1);
  printer.setDocName("RuvUru");
  QPainter painter;
  // When the printer cannot be started, nothing is drawn and false is returned.
  if (!painter.begin(&printer)) return false;
  painter.setFont(font);
  const QFontMetrics metrics = painter.fontMetrics();
  // A line takes the font's whole height (ascent and descent), as tall as a printed "W" with
  // its cell; the glyph's own box is shorter and would make the lines overlap.
  const int lineHeight = std::max(metrics.height(), 1);
  const int pageHeight = painter.viewport().height();
  // Integer division gives whole lines only. For example, a 1000-unit viewport with 30-unit lines
  // takes 33 lines per page, and a page shorter than one line still gets one line through
  // PageLines' clamp.
  const std::vector<QStringList> pages = PageLines(lines, pageHeight / lineHeight);
  bool first = true;
  for (int p : PrintOrder(static_cast<int>(pages.size()), copies, collate)) {
    // A new page comes before every page but the first, so no blank page is left at the end.
    if (!first) printer.newPage();
    first = false;
    for (qsizetype i = 0; i < pages[p].size(); ++i)
      painter.drawText(kPrintLeft, static_cast<int>(i) * lineHeight + metrics.ascent(),
                       pages[p][i]);
  }
  return painter.end();
}
