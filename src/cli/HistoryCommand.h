// SPDX-License-Identifier: Apache-2.0
#pragma once
// The unit history on the command line: where it is (--history, History= in init.ini, or
// history.sqlite beside init.ini), the bench's name and operator, and `history`, which lists
// the runs.
#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HistoryDestination.h"
#include "HistoryWriter.h"

struct HistoryChoice {
  HistoryDestination destination;
  QString station, operatorName;
};

// --history, --station and --operator, else init.ini's History=, Station= and Operator=, else
// history.sqlite and the host name. Nothing when the destination is malformed.
std::optional<HistoryChoice> ChooseHistory(const QCommandLineParser& p, std::string& problem);

// The writer for a command that writes or verifies radios, opened, and this station's runs
// left unfinished by a program that ended mid-run marked ABORTED. On failure the message is
// given to `err` and the exit code returned: 69 when the server cannot be reached, 74 when the
// history cannot be used.
std::optional<int> OpenHistoryWriter(const HistoryChoice& choice,
                                     std::unique_ptr<HistoryWriter>& writer,
                                     const std::function<void(const std::string&)>& err);

// history [--serial SN] [--station NAME] [--since DATE] [--result R] [--json|--csv]
int RunHistoryCommand(const QCommandLineParser& p,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err);
