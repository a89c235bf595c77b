// SPDX-License-Identifier: Apache-2.0
#include "StationCommand.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>
#include <cstdio>

#include "ExitCodes.h"
#include "Interrupt.h"
#include "Progress.h"
#include "SlotLines.h"
#include "UnitTally.h"

const char* const kStationHelp =
    "Usage: qlwizard-cli station PROFILE.cfg [--values UNITS.csv] [--report FILE] [--json]\n"
    "                            [--ports COM1,COM3 | --all] [--again] [--any-model] [--fast]\n"
    "                            [--history DEST] [--station NAME] [--operator NAME]\n\n"
    "Serves radios plugged in one after another until Ctrl+C. Every port it serves is a slot:\n"
    "the ports of the port map (--ports: only these; --all: all of them, the default) and,\n"
    "unless --ports is given, each USB serial adapter plugged in while it runs. On each slot a\n"
    "radio is found, read, written (the profile plus its serial number's row of the CSV,\n"
    "exactly the differences), stored, read again and compared: PASS, or FAIL with the exit\n"
    "code and the reason. Then the slot waits for the radio to go.\n\n"
    "A radio is seen when DSR or CTS rises on its port, or, on a port without those lines, by\n"
    "a probe every few seconds: the wake-up (which a radio in data mode passes on to its\n"
    "partner as data), then \"z>\", which leaves configuration mode without storing.\n\n"
    "Every unit is recorded in the unit history, begun before anything is written to it. A\n"
    "unit whose last PASS (in this run, an earlier one, or on another bench sharing the\n"
    "history) was asked the same settings is verified only (--again writes it again); one\n"
    "that passed with other settings is written, and the station says so. When the history\n"
    "cannot be written the unit never passes, no new unit starts and the station ends (74).\n"
    "Two radios giving one serial number at once both FAIL; a serial number without a row in\n"
    "the CSV FAILs with nothing written.\n\n"
    "Options:\n"
    "  --values UNITS.csv  per-radio values by serial number, on top of the profile\n"
    "  --report FILE       appends one line per unit, synced to the disk: JSON lines, or CSV\n"
    "                      when FILE ends in .csv\n"
    "  --json              one JSON object per unit on stdout instead of the terminal lines\n"
    "  --ports COM1,COM3   serve these ports of the port map only (no USB adapters)\n"
    "  --all               every port of the port map, and USB adapters (the default)\n"
    "  --again             write a unit that passed before with the same settings again\n"
    "  --any-model         write a radio that lacks parameters of the profile (or of its CSV\n"
    "                      row) without them; otherwise such a radio FAILs with nothing\n"
    "                      written\n"
    "  --fast              end each reply at the radio's prompt (FastReplies=1 in init.ini\n"
    "                      does the same)\n"
    "  --history DEST      the unit history: a file (history.sqlite here by default, or\n"
    "                      History= in init.ini) or postgresql://user:password@host:port/db\n"
    "  --station NAME      this bench's name in the history and the report (Station=; the\n"
    "                      host name)\n"
    "  --operator NAME     who works at the bench (Operator=)\n\n"
    "Exit codes: 0 every unit passed, otherwise the worst unit's code (130 when a unit was\n"
    "interrupted by Ctrl+C; 74 when the history failed, or the report file stopped taking\n"
    "lines: no new unit starts then, and the station ends once the units in flight are\n"
    "done); 64 usage, 65 a bad profile or CSV, 66 no such file, 73 the report file cannot\n"
    "be written or another station holds it, 69 the history's server cannot be reached, 74\n"
    "the history cannot be used, before any port is opened.\n";

namespace {
QString paint(const QString& text, const char* colour, bool on) {
  return on ? QString("\033[%1m%2\033[0m").arg(colour, text) : text;
}

QString countText(const StationCounts& c) {
  return QString("[passed %1, failed %2, in progress %3]")
      .arg(c.passed)
      .arg(c.failed)
      .arg(c.inProgress);
}

// What a slot is doing, as a progress line.
QString stateText(const SlotView& v) {
  const QString of = v.steps > 0 ? QString(" %1 of %2").arg(v.step).arg(v.steps) : QString();
  switch (v.state) {
    case SlotState::Waiting: return "waiting for a radio";
    case SlotState::Found: return "a radio is there: finding its rate";
    case SlotState::Reading: return "reading" + of;
    case SlotState::Writing: return "writing" + of;
    case SlotState::Storing: return "storing" + of;
    case SlotState::Verifying: return "verifying" + of;
    case SlotState::Done: return "done: waiting for the radio to go";
    case SlotState::Unusable: return "not usable: " + v.problem;
  }
  return {};
}

// A slot's line in the terminal's live block: its name, what it does, and the radio once read.
QString statusText(const SlotView& v) {
  QString text = v.name + ": " + stateText(v);
  if (v.state != SlotState::Waiting && !v.serialNumber.isEmpty())
    text += " (" + v.serialNumber + ")";
  return text;
}

void err(const QString& text) {
  std::fprintf(stderr, "%s\n", qPrintable(text));
  std::fflush(stderr);
}

winsize terminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
  return size;
}
}  // namespace

QString UnitLine(const UnitReport& unit, const StationCounts& counts, bool colour) {
  const bool pass = unit.code == kExitOk;
  QString line = pass ? paint("PASS", "32", colour) : paint("FAIL", "31", colour);
  line += " " + unit.slot;
  if (!unit.serialNumber.isEmpty()) line += " " + unit.serialNumber;
  if (unit.model != 0) line += " model " + QString::number(unit.model);
  if (pass) {
    line += unit.provisioned ? QString(" provisioned (%1 written)").arg(unit.written.size())
                             : QString(" verified only (passed before with the same settings)");
  } else {
    line += " " + QString::number(unit.code) + ": " + unit.reason;
  }
  const double seconds = unit.start.msecsTo(unit.end) / 1000.0;
  line += QString(" %1 s ").arg(seconds, 0, 'f', 1) + countText(counts);
  return line;
}

int RunStation(const StationCommand& command, const std::function<void(const std::string&)>& out,
               const std::function<bool()>& outputFailed) {
  Station station;
  const bool colour = isatty(STDOUT_FILENO) == 1;
  // On a terminal the slots' lines are redrawn in place above the units' lines.
  const bool live = colour && !command.json;
  const winsize size = live ? terminalSize() : winsize{};
  SlotLines lines(size.ws_col, size.ws_row);
  // Text for stderr; on the same terminal it is a line that stays under the live block.
  const bool errUnderBlock = live && isatty(STDERR_FILENO) == 1;
  const auto tell = [&](const QString& text) {
    if (errUnderBlock) out(lines.makeRoom(text));
    err(text);
  };
  int code = kExitOk;
  UnitTally tally;
  QObject::connect(&station, &Station::unitReported, [&](const UnitReport& unit) {
    code = WorseExit(code, unit.code);
    tally.add(unit);
    if (command.json) {
      out(QJsonDocument(UnitReportJson(unit)).toJson(QJsonDocument::Compact).toStdString() + "\n");
    } else {
      // The bell calls the installer back to a failed unit.
      const QString bell = unit.code != kExitOk && colour ? "\a" : "";
      const QString line = UnitLine(unit, station.counts(), colour) + bell;
      out(live ? lines.below(line) : (line + "\n").toStdString());
    }
    // Nobody reads the lines any more: the units in flight finish, and the station ends.
    if (outputFailed()) station.stop();
  });
  QObject::connect(&station, &Station::notice, tell);
  // A unit the report does not name is a unit that went missing: the run cannot end well.
  QObject::connect(&station, &Station::recordFailed,
                   [&](const QString&) { code = WorseExit(code, kExitIoError); });
  // Each slot's steps, for a log or a script; a terminal shows only the units' lines.
  Progress progress(false);
  QObject::connect(&station, &Station::slotChanged, [&](int index) {
    const SlotView& v = station.slotViews()[static_cast<std::size_t>(index)];
    if (live) out(lines.set(v.name, statusText(v)));
    if (isatty(STDERR_FILENO) != 1) progress.step(v.name, stateText(v));
  });
  if (live)
    QObject::connect(&station, &Station::slotAdded, [&](int index) {
      const SlotView& v = station.slotViews()[static_cast<std::size_t>(index)];
      out(lines.set(v.name, statusText(v)));
    });
  QObject::connect(&station, &Station::stopped, QCoreApplication::instance(),
                   &QCoreApplication::quit, Qt::QueuedConnection);
  QString error;
  if (!station.start(command.inputs, error)) {
    if (live) out(lines.clear());
    err(error);
    return station.startFailureCode();
  }
  QStringList names;
  for (const SlotView& v : station.slotViews()) names << v.name;
  tell("Serving " + (names.isEmpty() ? QString("no port") : names.join(", ")) +
       (command.inputs.watchUsb ? " and USB serial adapters as they are plugged in" : "") +
       "; Ctrl+C ends.");
  // Ctrl+C is noticed here, on the station's own thread.
  QTimer interrupt;
  QObject::connect(&interrupt, &QTimer::timeout, [&] {
    if (!Interrupted() || !station.running()) return;
    interrupt.stop();
    tell("stopping: units in flight finish their current exchange (Ctrl+C again ends at once)");
    station.stop();
  });
  interrupt.start(100);
  QCoreApplication::exec();
  if (live) out(lines.clear());
  err(tally.summary());
  return station.historyFailed() ? kExitIoError : code;
}
