// SPDX-License-Identifier: Apache-2.0
#include "RunInputs.h"

#include <charconv>
#include <set>

#include "CsvRecords.h"
#include "SettingsLoad.h"
#include "SettingsText.h"
#include "WholeFile.h"

namespace {
// Spaces and tabs go from both ends, and a carriage return only from the end. For example, " power
// \r" becomes "power".
std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return std::string(text);
}

// The whole text must parse. from_chars takes a leading minus but no plus sign or blank, so "12x",
// "+3" and "" all give nullopt.
std::optional<int> decimal(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// This always returns an engaged optional with code 65, so callers can return its result directly.
std::optional<InputError> dataError(const std::string& text) { return InputError{65, text}; }

// A value within the range some radio allows; the radio at hand is asked later.
std::optional<InputError> checkValue(const Parameter& p, const std::string& text,
                                     const std::string& origin, Assignment& out) {
  // The range is inclusive. With lowest 0 and highest 3, "3" is accepted and "4" is refused. The
  // origin starts every message.
  const std::optional<int> v = decimal(text);
  if (!v) return dataError(origin + ": \"" + text + "\" is not a number");
  if (*v < p.lowest || *v > p.highest)
    return dataError(origin + ": " + text + " is out of range (" + std::to_string(p.lowest) + ".." +
                     std::to_string(p.highest) + ")");
  // The assignment keeps a pointer to the parameter, not a copy.
  out = {&p, *v, origin};
  return std::nullopt;
}

bool isSerialColumn(const std::string& name) { return name == "serial_number" || name == "serial"; }

// The header row: serial_number and parameter names, each once.
std::optional<InputError> readHeader(const std::string& fileName, const CsvRecord& header,
                                     std::vector<const Parameter*>& columns, int& serialColumn) {
  const std::string where = fileName + " line " + std::to_string(header.line);
  std::set<std::string> seen;
  for (std::size_t f = 0; f < header.fields.size(); ++f) {
    const std::string& name = header.fields[f];
    if (!seen.insert(name).second)
      return dataError(where + ": column \"" + name + "\" appears twice");
    if (isSerialColumn(name)) {
      // A null entry at the serial column keeps columns[f] aligned with field f of every row.
      serialColumn = static_cast<int>(f);
      columns.push_back(nullptr);
      continue;
    }
    const Parameter* p = FindParameter(name);
    if (!p)
      return dataError(where + ", field " + std::to_string(f + 1) + ": unknown parameter \"" +
                       name + "\"");
    columns.push_back(p);
  }
  // The caller passes -1, so a header without either serial name is refused.
  if (serialColumn < 0) return dataError(where + ": no serial_number column");
  return std::nullopt;
}
}  // namespace

std::string SerialKey(const std::string& text) {
  std::string key;
  for (char c : text)
    if (c != ' ' && c != '\t')
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::optional<InputError> ReadInputFile(const std::string& path, std::size_t maxSize,
                                        std::string& text) {
  // Unreadable, and any value the switch does not name, ends at the final "cannot be read" error.
  switch (ReadWholeFile(path, text, maxSize)) {
    case FileRead::Ok: return std::nullopt;
    case FileRead::Missing: return InputError{66, path + ": no such file"};
    case FileRead::TooLarge:
      return dataError(path + ": larger than " + std::to_string(maxSize) + " bytes");
    case FileRead::Unreadable: break;
  }
  return dataError(path + ": cannot be read");
}

std::optional<InputError> ReadSettingsFile(const std::string& path, RunInputs& inputs) {
  std::string text;
  if (auto error = ReadInputFile(path, kMaxSettingsFileSize, text)) return error;
  // The loader's own check of form and values, on a record that holds no radio yet.
  RadioConfig nothingRead;
  // Loading into an empty RadioConfig only tests form and plausibility; that record is then
  // discarded. The raw text is what gets stored.
  if (!LoadSettingsText(nothingRead, text).loaded)
    return dataError(path + ": this is not a settings file");
  inputs.settingsText = text;
  return std::nullopt;
}

std::optional<InputError> ParseSet(const std::string& text, RunInputs& inputs) {
  const std::string origin = "--set " + text;
  // The split is at the first '=', so "power = 2" gives the name "power" and the value "2". A
  // second '=' stays in the value and fails as not a number.
  const auto equals = text.find('=');
  if (equals == std::string::npos) return dataError(origin + ": expected NAME=VALUE");
  const std::string name = trimmed(text.substr(0, equals));
  const Parameter* p = FindParameter(name);
  if (!p) return dataError(origin + ": unknown parameter \"" + name + "\"");
  Assignment a{};
  if (auto error = checkValue(*p, trimmed(text.substr(equals + 1)), origin, a)) return error;
  // Assignments are appended in command-line order, and a repeated name is kept twice.
  inputs.sets.push_back(a);
  return std::nullopt;
}

std::optional<InputError> ParseValues(const std::string& fileName, const std::string& text,
                                      RunInputs& inputs) {
  std::vector<CsvRecord> records;
  if (const std::optional<CsvError> e = ReadCsvRecords(text, records))
    return dataError(fileName + " line " + std::to_string(e->line) + ", field " +
                     std::to_string(e->field) + ": " + e->text);
  // Without a header no column is known, so a file with no records is an error.
  if (records.empty()) return dataError(fileName + ": no header row");
  std::vector<const Parameter*> columns;
  int serialColumn = -1;
  if (auto error = readHeader(fileName, records.front(), columns, serialColumn)) return error;
  // The map is built locally and moved into inputs only after every row has passed, so a failing
  // file leaves inputs.rows as it was.
  std::map<std::string, std::vector<Assignment>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& fields = records[r].fields;
    const std::string where = fileName + " line " + std::to_string(records[r].line);
    // Every row needs exactly the header's field count.
    if (fields.size() != columns.size())
      return dataError(where + ": " + std::to_string(fields.size()) + " fields, the header has " +
                       std::to_string(columns.size()));
    const std::string serial = SerialKey(fields[static_cast<std::size_t>(serialColumn)]);
    if (serial.empty()) return dataError(where + ": no serial number");
    // The duplicate check runs after SerialKey, so "0a 1b" and "0A1B" collide.
    if (rows.contains(serial))
      return dataError(where + ": serial number " + serial + " has a row already");
    std::vector<Assignment>& row = rows[serial];
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // A null column is the serial number itself.
      if (!columns[f] || fields[f].empty()) continue;  // an empty field keeps the file's value
      Assignment a{};
      if (auto error = checkValue(*columns[f], fields[f], where + ", field " + columns[f]->name, a))
        return error;
      row.push_back(a);
    }
  }
  inputs.rows = std::move(rows);
  return std::nullopt;
}
