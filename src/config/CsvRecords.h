// SPDX-License-Identifier: Apache-2.0
#pragma once
// The records of a CSV file as spreadsheets save it (RFC 4180): an optional UTF-8 byte-order
// mark, fields in double quotes (a doubled quote inside stands for one; a separator or line end
// inside is kept), CR LF or LF line ends, blank lines skipped. The separator is the comma, or
// the semicolon when the first record has a semicolon and no comma outside quotes, as
// spreadsheets write it where the comma is the decimal mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
  int line = 0;                     // where the record starts, from 1
  std::vector<std::string> fields;  // without their quotes, blanks around them removed
};

struct CsvError {
  int line = 0;
  int field = 0;  // from 1
  std::string text;
};

// The records, or where the text first breaks the form (a quote left open, text after a
// closing quote).
std::optional<CsvError> ReadCsvRecords(std::string_view text, std::vector<CsvRecord>& records);
