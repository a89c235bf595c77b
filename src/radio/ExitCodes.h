// SPDX-License-Identifier: Apache-2.0
#pragma once
// The tool's exit codes, after sysexits.h, so scripts can tell the failures apart. The station's
// report and the unit history keep a radio's outcome as the same code.
#include "JobOutcome.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitDifferences = 1;  // diff or verify found differences
inline constexpr int kExitUsage = 64;
inline constexpr int kExitDataError = 65;  // a bad settings file, CSV or value
inline constexpr int kExitNoInput = 66;    // a file that does not exist
inline constexpr int kExitNoRadio = 69;
inline constexpr int kExitOsError = 71;       // a thread could not be started
inline constexpr int kExitCannotCreate = 73;  // an output file (-o) that cannot be written
inline constexpr int kExitIoError = 74;       // the radio stopped answering or the cable went
inline constexpr int kExitPortBusy = 75;
inline constexpr int kExitRefused = 76;  // the radio answered "Error" to a value
inline constexpr int kExitNoPermission = 77;
inline constexpr int kExitInterrupted = 130;

// With several radios the run ends with the worst of their codes; an interruption wins.
inline int WorseExit(int a, int b) {
  if (a == kExitInterrupted || b == kExitInterrupted) return kExitInterrupted;
  return a > b ? a : b;
}

// The code a radio's outcome is reported as.
inline int ExitCodeOf(JobOutcome outcome) {
  switch (outcome) {
    case JobOutcome::Done: return kExitOk;
    case JobOutcome::Differences: return kExitDifferences;
    case JobOutcome::BadInput: return kExitDataError;
    case JobOutcome::NoRadio: return kExitNoRadio;
    case JobOutcome::NoThread: return kExitOsError;
    case JobOutcome::CannotSave: return kExitCannotCreate;
    case JobOutcome::IoFailure: return kExitIoError;
    case JobOutcome::PortBusy: return kExitPortBusy;
    case JobOutcome::Refused: return kExitRefused;
    case JobOutcome::NoPermission: return kExitNoPermission;
    case JobOutcome::Interrupted: return kExitInterrupted;
  }
  return kExitIoError;
}
