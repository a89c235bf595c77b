// SPDX-License-Identifier: Apache-2.0
#pragma once
// A terminal as far as the station's live block uses one: rows of text, a cursor, the cursor
// moves and clears. With a width, a long line wraps onto the next row; with a height, rows that
// scroll off the top stay in the history above the screen, out of the cursor's reach. Colour
// sequences and the bell show nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

struct ScreenModel {
  explicit ScreenModel(std::size_t width = 0, std::size_t height = 0)
      : width(width), height(height) {}
  std::size_t width;   // 0: lines never wrap
  std::size_t height;  // 0: the screen never scrolls
  std::vector<std::string> rows{""};
  std::size_t row = 0, column = 0;
  std::size_t top = 0;  // the screen's first row

  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t end = i + 2;
        while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
        const std::string digits = bytes.substr(i + 2, end - i - 2);
        escape(digits.empty() ? 0 : std::stoi(digits), bytes.at(end));
        i = end;
      } else if (c == '\n') {
        newLine();  // the terminal's line discipline turns the newline into CR LF
      } else if (c == '\r') {
        column = 0;
      } else if (c != '\a') {
        if (width > 0 && column == width) newLine();
        std::string& line = rows[row];
        if (line.size() < column) line.resize(column, ' ');
        if (column < line.size())
          line[column] = c;
        else
          line += c;
        ++column;
      }
    }
  }
  void newLine() {
    if (++row == rows.size()) rows.emplace_back();
    if (height > 0 && row >= top + height) top = row - height + 1;
    column = 0;
  }
  void escape(int n, char command) {
    switch (command) {
      case 'A': row -= std::min(row - top, static_cast<std::size_t>(n)); break;
      case 'B': row = std::min(rows.size() - 1, row + static_cast<std::size_t>(n)); break;
      case 'K': rows[row].clear(); break;  // only "2K", the whole line, is used
      case 'J':
        rows.resize(row + 1);
        if (column < rows[row].size()) rows[row].erase(column);
        break;
      case 'm': break;  // a colour
      default: ADD_FAILURE() << "unexpected escape " << command;
    }
  }
  // The rows on the screen now.
  std::vector<std::string> shown() const {
    return {rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end()};
  }
};
