// SPDX-License-Identifier: Apache-2.0
// The station's end summary counts radios, not visits.
#include <gtest/gtest.h>

#include "UnitTally.h"

namespace {
// A visit by serial, result code, and start and end seconds after a fixed time; code 0 is a pass.
UnitReport unit(const char* serial, int code, int startSecond, int endSecond) {
  const QDateTime t0(QDate(2026, 12, 13), QTime(10, 0));
  UnitReport u;
  u.serialNumber = serial;
  u.code = code;
  u.start = t0.addSecs(startSecond);
  u.end = t0.addSecs(endSecond);
  return u;
}
}  // namespace

TEST(UnitTally, CountsEachRadioOnceByItsFirstAndLaterResults) {
  struct Case {
    const char* what;
    std::vector<UnitReport> visits;
    const char* summary;
  };
  // The rate spans from the earliest start to the latest end: two radios over 0 to 60 s give 120
  // an hour, three over 0 to 3600 s give 3. A visit with an empty serial counts as its own unit
  // and is not named in the failed list.
  const Case cases[] = {
      {"nothing served",
       {},
       "units 0: passed at the first try 0, passed later 0, failed 0; 0 units an hour"},
      {"one radio passed, seen again",
       {unit("000001", 0, 0, 30), unit("000001", 0, 40, 60)},
       "units 1: passed at the first try 1, passed later 0, failed 0; 60 units an hour"},
      {"a FAIL, then a PASS on its return; another never passes",
       {unit("000001", 74, 0, 10), unit("000002", 65, 5, 15), unit("000001", 0, 20, 60),
        unit("000002", 65, 30, 40)},
       "units 2: passed at the first try 0, passed later 1, failed 1 (000002); 120 units an hour"},
      {"a radio never read counts at each visit",
       {unit("", 74, 0, 1800), unit("", 74, 1800, 3600), unit("000003", 0, 0, 100)},
       "units 3: passed at the first try 1, passed later 0, failed 2; 3 units an hour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitTally tally;
    for (const UnitReport& v : c.visits) tally.add(v);
    EXPECT_EQ(tally.summary().toStdString(), c.summary);
  }
}
