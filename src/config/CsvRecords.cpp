// SPDX-License-Identifier: Apache-2.0
#include "CsvRecords.h"

namespace {
// The UTF-8 byte-order mark, dropped before the separator is chosen.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  // Trailing CR is removed as well, so CR LF line ends leave no CR in unquoted fields.
  return s;
}

// The separator the first record uses outside quotes; blank lines before it hold no record.
char separatorOf(std::string_view text) {
  // A comma outside quotes decides at once; a semicolon is only remembered. For `a;"x,y"` the
  // quoted comma is skipped and ';' is chosen.
  bool quoted = false, semicolon = false, content = false;
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (c == ',')
      return ',';
    else if (c == '\n' && content)
      break;
    else if (c == ';')
      semicolon = true;
    // Set after the newline test, so line ends before any content do not end the search for the
    // first record.
    if (!blank(c) && c != '\r' && c != '\n') content = true;
  }
  return semicolon ? ';' : ',';
}

// A line of blanks, or of separators only (a spreadsheet's empty row).
bool emptyRecord(const CsvRecord& r) {
  // A record whose fields are all empty, such as ",,," or a blank line, is dropped, but its line
  // still counts.
  for (const std::string& f : r.fields)
    if (!f.empty()) return false;
  return true;
}

class Reader {
 public:
  Reader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  std::optional<CsvError> read(std::vector<CsvRecord>& records) {
    while (at_ < text_.size()) {
      // The record keeps the line it starts on, even when a quoted field runs over later lines.
      CsvRecord record{line_, {}};
      if (auto error = readRecord(record)) return error;
      if (!emptyRecord(record)) records.push_back(std::move(record));
    }
    return std::nullopt;
  }

 private:
  // Fields up to the end of the line (or of the text); the line end is taken too.
  std::optional<CsvError> readRecord(CsvRecord& record) {
    for (;;) {
      // Field numbers count from 1 for error reports.
      const int field = static_cast<int>(record.fields.size()) + 1;
      std::string value;
      if (auto error = readField(value, field)) return error;
      record.fields.push_back(std::move(value));
      // Text that ends without a final line end still closes the last record.
      if (at_ >= text_.size()) return std::nullopt;
      // readField stops only at the separator or a line end, so anything other than '\n' means
      // another field follows.
      const char end = text_[at_++];
      if (end == '\n') {
        ++line_;
        return std::nullopt;
      }
    }
  }

  // One field; stops before the separator or line end that follows it.
  std::optional<CsvError> readField(std::string& value, int field) {
    while (at_ < text_.size() && blank(text_[at_])) ++at_;
    // Leading blanks were skipped, so a quote after spaces still opens a quoted field.
    if (at_ < text_.size() && text_[at_] == '"') return readQuoted(value, field);
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n') ++at_;
    // An unquoted field runs to the separator or line end and keeps inner blanks: " a b ;" gives
    // "a b".
    value = trimmed(text_.substr(start, at_ - start));
    return std::nullopt;
  }

  std::optional<CsvError> readQuoted(std::string& value, int field) {
    // The error names the line where the quote opened, since line_ advances on each newline inside
    // it.
    const int opened = line_;
    for (++at_;; ++at_) {
      if (at_ >= text_.size()) return CsvError{opened, field, "a quoted field is not closed"};
      const char c = text_[at_];
      // A doubled quote inside adds one quote and skips the second, so `"a""b"` reads as a"b.
      if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        value += '"';
        ++at_;
        continue;
      }
      if (c == '"') break;
      if (c == '\n') ++line_;
      value += c;
    }
    // Step past the closing quote; blanks and CR after it are allowed, any other text is refused,
    // as in `"a"b`.
    ++at_;
    while (at_ < text_.size() && (blank(text_[at_]) || text_[at_] == '\r')) ++at_;
    if (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n')
      return CsvError{line_, field, "text after the closing quote"};
    return std::nullopt;
  }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  int line_ = 1;
};
}  // namespace

std::optional<CsvError> ReadCsvRecords(std::string_view text, std::vector<CsvRecord>& records) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return Reader(text, separatorOf(text)).read(records);
}
