// SPDX-License-Identifier: Apache-2.0
#include "HistoryWriter.h"

HistoryWriter::HistoryWriter(HistoryDestination destination)
    : destination_(std::move(destination)), context_(new ThreadHandOff) {
  thread_.setObjectName("history");
  context_->moveToThread(&thread_);
  thread_.start();
}

HistoryWriter::~HistoryWriter() {
  // The connection is closed on the thread that made it.
  if (thread_.isRunning()) call([this](HistoryStore&) { store_.reset(); });
  thread_.quit();
  thread_.wait();
  context_->joined();
  delete context_;
}

// A writer whose thread could not be started answers every call as failed (nothing written,
// nothing found) instead of waiting for a thread that never runs.
void HistoryWriter::call(const std::function<void(HistoryStore&)>& work) {
  if (!thread_.isRunning()) return;
  context_->call([&] {
    if (!store_) store_ = std::make_unique<HistoryStore>(destination_);
    work(*store_);
  });
}

bool HistoryWriter::open() {
  bool ok = false;
  call([&](HistoryStore& s) { ok = s.open(); });
  return ok;
}

bool HistoryWriter::unreachable() {
  bool result = false;
  call([&](HistoryStore& s) { result = s.unreachable(); });
  return result;
}

QString HistoryWriter::lastError() {
  QString error = "the history's thread could not be started";
  call([&](HistoryStore& s) { error = s.lastError(); });
  return error;
}

bool HistoryWriter::beginRun(const RunRecord& run) {
  bool ok = false;
  call([&](HistoryStore& s) { ok = s.beginRun(run); });
  return ok;
}

bool HistoryWriter::endRun(const RunRecord& run) {
  bool ok = false;
  call([&](HistoryStore& s) { ok = s.endRun(run); });
  return ok;
}

std::optional<int> HistoryWriter::abortUnfinished(const QString& station) {
  std::optional<int> count;
  call([&](HistoryStore& s) { count = s.abortUnfinished(station); });
  return count;
}

std::optional<RunRecord> HistoryWriter::lastPass(const QString& serialNumber, bool* failed) {
  std::optional<RunRecord> run;
  if (failed) *failed = true;
  call([&](HistoryStore& s) { run = s.lastPass(serialNumber, failed); });
  return run;
}
