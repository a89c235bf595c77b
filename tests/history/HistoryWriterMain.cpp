// SPDX-License-Identifier: Apache-2.0
// One of several programs writing one history at once: DEST STATION RUNS begins and ends RUNS
// runs of STATION through the writer thread, and ends with 1 at the first that fails.
#include <QCoreApplication>
#include <cstdio>

#include "HistoryWriter.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) return 64;
  QString problem;
  const auto destination = ParseHistoryDestination(args[1], &problem);
  if (!destination) return 64;
  HistoryWriter writer(*destination);
  auto failed = [&writer](const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(writer.lastError()));
    return 1;
  };
  if (!writer.open()) return failed("open");
  for (int i = 0; i < args[3].toInt(); ++i) {
    RunRecord run;
    run.runId = NewRunId();
    run.serialNumber = QString("%1-%2").arg(args[2]).arg(i);
    run.station = args[2];
    run.requested = R"({"power":3})";
    run.started = HistoryNow();
    if (!writer.beginRun(run)) return failed("begin");
    run.result = kResultPass;
    run.code = 0;
    run.ended = HistoryNow();
    if (!writer.endRun(run)) return failed("end");
  }
  return 0;
}
