// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "Report.h"

// The text report of apply says what became of the settings in every way a pass can end, as
// the JSON's "stored", "store" and "verified" do: a run cut short after the store must not read
// as if nothing had been kept, nor as checked; only the read-back confirms the store.
TEST(ReportTableTest, ApplySaysWhetherTheSettingsWereStoredAndChecked) {
  const struct Row {
    const char* what;
    bool stored, verified;
    const char* expected;
    const char* absent;
    const char* store;
  } rows[] = {
      {"stored and verified", true, true, "verified: every parameter holds its value",
       "not verified", "confirmed"},
      {"store sent, then interrupted, lost or not verified", true, false,
       "store sent, not confirmed", "verified: every", "sent, not confirmed"},
      {"stopped before the store", false, false, "written: power", "store", "not sent"},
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
    const QJsonObject json = ReportJson(r, Command::Apply);
    EXPECT_EQ(json["store"].toString().toStdString(), row.store);
    EXPECT_EQ(json["stored"].toBool(), row.stored) << "the old key keeps its meaning";
  }
}
