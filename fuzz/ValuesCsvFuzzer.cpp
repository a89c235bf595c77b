// SPDX-License-Identifier: Apache-2.0
// The --values CSV comes from spreadsheets and hands: any bytes must parse or be refused with a
// line, and every value taken must lie in its parameter's range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CsvRecords.h"
#include "RunInputs.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<CsvRecord> records;
  const std::optional<CsvError> broken = ReadCsvRecords(text, records);
  int line = 0;
  for (const CsvRecord& r : records) {
    check(r.line > line && !r.fields.empty());
    line = r.line;
  }
  if (broken) check(broken->line >= 1 && broken->field >= 1);

  RunInputs inputs;
  const std::optional<InputError> error = ParseValues("units.csv", text, inputs);
  check(error.has_value() != inputs.rows.has_value());
  if (error) {
    check(error->code == 65 && error->text.starts_with("units.csv"));
    return 0;
  }
  check(!broken);
  for (const auto& [serial, row] : *inputs.rows) {
    check(!serial.empty() && serial == SerialKey(serial));
    for (const Assignment& a : row)
      check(a.value >= a.parameter->lowest && a.value <= a.parameter->highest &&
            a.origin.find(" line ") != std::string::npos);
  }
  return 0;
}
