// SPDX-License-Identifier: Apache-2.0
#pragma once
// The process-wide preferences a test may change. The guard starts the test from the defaults
// and puts back what was there when it ends, also when an assertion ended the test early.
// Declare it before whatever the test builds, so that it is restored last.
#include "Preferences.h"

class PrefsGuard {
 public:
  PrefsGuard() : saved_(Prefs) { Prefs = Preferences{}; }
  ~PrefsGuard() { Prefs = saved_; }
  PrefsGuard(const PrefsGuard&) = delete;
  PrefsGuard& operator=(const PrefsGuard&) = delete;

 private:
  Preferences saved_;
};
