// SPDX-License-Identifier: Apache-2.0
#pragma once
// One run of a radio in the unit history: a unit written or verified once, on one bench. The
// settings are JSON texts ({"power": 3, ...}); times are UTC in ISO 8601 with milliseconds, so
// they sort as text on either database.
#include <QString>
#include <optional>

inline constexpr const char* kResultUnfinished = "UNFINISHED";
inline constexpr const char* kResultPass = "PASS";
inline constexpr const char* kResultFail = "FAIL";
inline constexpr const char* kResultAborted = "ABORTED";

struct RunRecord {
  QString runId;         // made on the bench (NewRunId), so benches never clash
  QString serialNumber;  // as a key: upper case, without blanks
  QString model, banner;
  QString station, operatorName, programVersion;
  QString slot, port;
  QString profileName, profileSha256;
  QString csvRow;                                    // JSON: the CSV's values for this unit
  QString requested, written, readBack, mismatches;  // JSON
  bool stored = false, verified = false;
  QString result = kResultUnfinished;
  std::optional<int> code;  // the exit code; none until the run ended
  QString reason;
  QString started, ended;  // ended is empty while the run is unfinished
};

// A fresh run id: a random UUID, made without asking any server.
QString NewRunId();
// Now, as the history stores times.
QString HistoryNow();
