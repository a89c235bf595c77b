// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's Apply Settings as a run in the unit history: begun before the pass writes to the
// radio, ended with what the pass wrote and the radio confirmed. A pass of factory defaults
// ("m0" first) is recorded as such. The history is the one init.ini names (History=), with its
// Station= and Operator=.
#include <QString>
#include <memory>

#include "ApplyPass.h"
#include "HistoryWriter.h"
#include "RadioJob.h"
#include "RunInputs.h"

class ApplyHistory {
 public:
  // False, with the reason in error(), when the history cannot be opened or the run begun:
  // nothing is to be written to the radio then.
  bool begin(const RadioConfig& config, const QString& port);
  // False when the run's end could not be written.
  bool end(const RadioConfig& config, const ApplyResult& result);
  QString error() const { return error_; }

 private:
  std::unique_ptr<HistoryWriter> writer_;
  RunInputs asked_;  // the window's edits, as the settings requested
  RadioReport report_;
  Command command_ = Command::Apply;
  QString error_;
};
