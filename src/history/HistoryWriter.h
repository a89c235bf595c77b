// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one writer of a program's unit history: a store on a thread of its own that serves the
// radios' threads (a station's slots, the command line's radios) one request at a time. Every
// call blocks its caller until the history has answered, so a caller knows that a run was
// recorded before it writes to the radio, and that its end was recorded before it says PASS.
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "HistoryStore.h"
#include "ThreadHandOff.h"

class HistoryWriter {
 public:
  explicit HistoryWriter(HistoryDestination destination);
  ~HistoryWriter();
  HistoryWriter(const HistoryWriter&) = delete;
  HistoryWriter& operator=(const HistoryWriter&) = delete;

  // Connects and migrates; false with lastError() when the history cannot be used.
  bool open();
  bool unreachable();
  QString lastError();

  bool beginRun(const RunRecord& run);
  bool endRun(const RunRecord& run);
  std::optional<int> abortUnfinished(const QString& station);
  std::optional<RunRecord> lastPass(const QString& serialNumber, bool* failed);

 private:
  // Runs `work` on the writer's thread and waits for it.
  void call(const std::function<void(HistoryStore&)>& work);

  HistoryDestination destination_;
  QThread thread_;
  ThreadHandOff* context_;  // lives on thread_: the calls reach it through its queue
  std::unique_ptr<HistoryStore> store_;
};
