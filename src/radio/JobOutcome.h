// SPDX-License-Identifier: Apache-2.0
#pragma once
// What became of one radio's work, in the engine's own terms. The callers name it their own
// way: qlwizard-cli as its exit status, the station and the unit history as the code they keep
// (ExitCodes.h).

// From best to worst: a radio's work ends with the worst of what happened to it, and an
// interruption outranks everything else.
enum class JobOutcome {
  Done,
  Differences,   // the radio holds other values than the inputs ask for
  BadInput,      // an input value, file or row does not suit the radio
  NoRadio,       // no radio answered, or the port could not be opened
  NoThread,      // the system could not start a thread for the radio's port
  CannotSave,    // the settings file could not be written
  IoFailure,     // the radio stopped answering, or the unit history could not be written
  PortBusy,      // another program holds the port
  Refused,       // the radio answered "Error" to a value
  NoPermission,  // the user may not open the port
  Interrupted,
};

inline JobOutcome Worse(JobOutcome a, JobOutcome b) {
  if (a == JobOutcome::Interrupted || b == JobOutcome::Interrupted) return JobOutcome::Interrupted;
  return a > b ? a : b;
}
