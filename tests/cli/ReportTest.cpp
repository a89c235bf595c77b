// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "Report.h"

// The text report of apply says what became of the settings in every way a pass can end, as
// the JSON's "stored" and "verified" do: a run cut short after the store must not read as if
// nothing had been kept, nor as checked.
TEST(ReportTableTest, ApplySaysWhetherTheSettingsWereStoredAndChecked) {
  const struct Row {
    const char* what;
    bool stored, verified;
    const char* expected;
    const char* absent;
  } rows[] = {
      {"stored and verified", true, true, "verified: every parameter holds its value",
       "not verified"},
      {"stored, then interrupted", true, false, "stored, not verified", "verified: every"},
      {"stopped before the store", false, false, "written: power", "stored"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RadioReport r;
    r.port = "COM1";
    r.found = r.read = true;
    r.written = {"power"};
    r.stored = row.stored;
    r.verified = row.verified;
    const std::string text = ReportTable(r, Command::Apply);
    EXPECT_NE(text.find(row.expected), std::string::npos) << text;
    EXPECT_EQ(text.find(row.absent), std::string::npos) << text;
  }
}
