// SPDX-License-Identifier: Apache-2.0
#include "Cli.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "ExitCodes.h"
#include "FoundPorts.h"
#include "HistoryCommand.h"
#include "Interrupt.h"
#include "JobHistory.h"
#include "LogFile.h"
#include "PortList.h"
#include "Progress.h"
#include "RadioJob.h"
#include "Report.h"
#include "ScanChoices.h"
#include "StationCommand.h"
#include "TestClock.h"
#include "WaitClock.h"

namespace {
constexpr const char* kSummary =
    "Reads, compares and writes the settings of radios on serial ports, as the window does.\n\n"
    "Commands:\n"
    "  ports                 the ports COM1..COM16, their adapters, whether they open\n"
    "  find                  the start-up scan: port, rate, format, banner, identity\n"
    "  read [-o FILE.cfg]    every parameter; -o saves them as Save Settings does (with\n"
    "                        several radios -o names a folder: one SERIAL.cfg per radio)\n"
    "  diff FILE.cfg         what apply would write\n"
    "  apply FILE.cfg        writes the differences, then reads back and compares\n"
    "  verify FILE.cfg       reads and compares, writes nothing\n"
    "  defaults              the factory defaults of the radio's model, applied and verified\n"
    "  station FILE.cfg      serves radios plugged in one after another until Ctrl+C, each\n"
    "                        written, verified and reported once (station --help)\n"
    "  history               the runs the unit history holds (--serial, --station, --since,\n"
    "                        --result, --json or --csv)\n"
    "  help parameters       the parameter names, ranges and radios\n\n"
    "apply, verify, defaults and station record every run in the unit history\n"
    "(history.sqlite here, History= in init.ini, or --history FILE|postgresql://...).\n\n"
    "Exit codes: 0 done, 1 differences, 64 usage, 65 bad file, CSV or value, 66 no such file,\n"
    "69 no radio (or no history server), 73 cannot write the -o file, 74 the radio stopped\n"
    "answering (or stdout or the history failed), 75 port busy, 76 value refused, 77 no "
    "permission, 130 interrupted.";

// The first failed write to stdout (its errno); 0 while every write went through. A reader
// that went away does not stop the radios' work: the run ends as it would and says so.
std::atomic<int> outputError{0};

void out(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return;
  int expected = 0;
  outputError.compare_exchange_strong(expected, errno != 0 ? errno : EIO);
}

void err(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

std::optional<Command> commandNamed(const QString& name) {
  if (name == "find") return Command::Find;
  if (name == "read") return Command::Read;
  if (name == "diff") return Command::Diff;
  if (name == "apply") return Command::Apply;
  if (name == "verify") return Command::Verify;
  if (name == "defaults") return Command::Defaults;
  return std::nullopt;
}

bool takesFile(Command c) {
  return c == Command::Diff || c == Command::Apply || c == Command::Verify;
}

// "COM1".."COM16". A port named here is served whatever its number, as in the port dialog;
// only the scan without a port named keeps to COM1..COM9.
bool portName(const QString& name) {
  const int n = PortNumberFromName(name.toStdString());
  return n >= 1 && n <= kMaxPortNumber && name == "COM" + QString::number(n);
}

// The ports to serve: one named, a list, every port of the map, or (empty) the start-up scan.
std::optional<QStringList> portsToServe(const QCommandLineParser& p, std::string& problem) {
  const int given = p.isSet("port") + p.isSet("ports") + p.isSet("all");
  if (given > 1) {
    problem = "--port, --ports and --all exclude each other";
    return std::nullopt;
  }
  QStringList ports;
  if (p.isSet("port")) ports << p.value("port");
  if (p.isSet("ports")) {
    ports = p.value("ports").split(',', Qt::SkipEmptyParts);
    if (ports.isEmpty()) {
      problem = "--ports names no port";
      return std::nullopt;
    }
  }
  if (p.isSet("all"))
    for (const auto& [number, target] : CurrentPortMap()) ports << "COM" + QString::number(number);
  for (QString& port : ports) {
    port = port.trimmed().toUpper();
    if (!portName(port)) {
      problem = "\"" + port.toStdString() + "\" is not a port COM1..COM16";
      return std::nullopt;
    }
  }
  if (ports.removeDuplicates() > 0) {
    problem = "a port is named twice";
    return std::nullopt;
  }
  if (given == 0) ports << QString();
  return ports;
}

std::optional<InputError> readInputs(const QCommandLineParser& p, Command command,
                                     const QStringList& args, RunInputs& inputs) {
  if (takesFile(command))
    if (auto e = ReadSettingsFile(args[1].toStdString(), inputs)) return e;
  for (const QString& set : p.values("set"))
    if (auto e = ParseSet(set.toStdString(), inputs)) return e;
  if (p.isSet("values")) {
    const std::string path = p.value("values").toStdString();
    std::string text;
    if (auto e = ReadInputFile(path, kMaxValuesFileSize, text)) return e;
    if (auto e = ParseValues(path, text, inputs)) return e;
  }
  return std::nullopt;
}

void printReport(const RadioReport& r, Command command, bool json) {
  if (json)
    out(QJsonDocument(ReportJson(r, command)).toJson(QJsonDocument::Compact).toStdString() + "\n");
  else
    out(ReportTable(r, command));
}

int runPorts(bool json) {
  const QJsonArray ports = DescribePorts();
  if (json)
    out(QJsonDocument(ports).toJson(QJsonDocument::Compact).toStdString() + "\n");
  else
    out(PortsTable(ports));
  return ports.isEmpty() ? kExitNoRadio : kExitOk;
}

// The two halves of every radio's work meet here: the radios' threads wait at the gate after
// the read-out while the main thread checks every input against every radio; then it lets
// them write, or not.
class Gate {
 public:
  explicit Gate(std::size_t parties) : parties_(parties) {}
  // A radio's thread: true when it may go on writing.
  bool arriveAndWait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notifyAll();
    while (!opened_) changed_.waitFor(lock, std::chrono::hours(1), [this] { return opened_; });
    return proceed_;
  }
  // A radio whose thread could not start: it has nothing to wait for.
  void arriveWithoutWaiting() {
    const std::lock_guard lock(mutex_);
    ++arrived_;
  }
  bool allArrived() {
    const std::lock_guard lock(mutex_);
    return arrived_ == parties_;
  }
  void open(bool proceed) {
    const std::lock_guard lock(mutex_);
    opened_ = true;
    proceed_ = proceed;
    changed_.notifyAll();
  }

 private:
  std::mutex mutex_;
  WaitCondition changed_;
  std::size_t parties_, arrived_ = 0;
  bool opened_ = false, proceed_ = false;
};

// The main thread while the radios' threads work: it keeps the port layer's posted reports
// (log lines) flowing and passes Ctrl+C on to every port.
void serveUntil(const std::function<bool()>& done, std::vector<std::unique_ptr<RadioJob>>& jobs,
                Progress& progress) {
  static bool told = false;
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (Interrupted()) {
      if (!told)
        progress.note({},
                      "interrupted: stopping after the current step (Ctrl+C again ends at once)");
      told = true;
      for (auto& job : jobs) job->cancel();
    }
    WaitClock::sleepFor(std::chrono::milliseconds(10));
  }
  QCoreApplication::processEvents();
}

// With -o naming a folder, each radio's file is named by its serial number: two radios that
// give the same one would replace each other's file, so neither is saved.
void refuseSharedSerials(std::vector<std::unique_ptr<RadioJob>>& jobs) {
  std::map<std::string, int> radios;
  for (auto& job : jobs)
    if (job->report().read) ++radios[SerialKey(job->report().config.SerialNumber)];
  for (auto& job : jobs) {
    RadioReport& r = job->report();
    if (!r.read || radios[SerialKey(r.config.SerialNumber)] < 2) continue;
    r.outcome = Worse(r.outcome, JobOutcome::CannotSave);
    r.problems.push_back("another radio gives the serial number " + r.config.SerialNumber +
                         " too; its settings file was not saved");
  }
}

// --all serves the ports where a radio answered; the others are only named on stderr.
void hideEmptyPorts(std::vector<std::unique_ptr<RadioJob>>& jobs) {
  const bool anyRadio =
      std::any_of(jobs.begin(), jobs.end(), [](const auto& j) { return j->report().found; });
  for (auto& job : jobs) {
    RadioReport& r = job->report();
    if (anyRadio && !r.found && r.outcome == JobOutcome::NoRadio) r.listed = false;
  }
}

// The radios' steps and notes go to the progress lines; Ctrl+C stops them.
JobProgress progressOf(Progress& progress) {
  JobProgress p;
  p.step = [&progress](const QString& port, const QString& text) { progress.step(port, text); };
  p.note = [&progress](const QString& port, const QString& text) { progress.note(port, text); };
  p.cancelled = [] { return Interrupted(); };
  return p;
}

// Every radio is found and read, each on a thread of its own, and every input is checked
// against every radio before the first write; then each writes and verifies on its thread and
// prints its result as it finishes.
// Each named port's scan starts where a radio was last found on it; --rate (startRate not 0)
// starts every scan at that rate.
std::vector<std::unique_ptr<ScanChoices>> scansFor(const QStringList& ports,
                                                   const ScanChoices& scan, uint32_t startRate,
                                                   const FoundPorts& found) {
  std::vector<std::unique_ptr<ScanChoices>> scans;
  for (const QString& port : ports) {
    scans.push_back(std::make_unique<ScanChoices>(scan));
    if (startRate != 0)
      scans.back()->inputs.savedRate = startRate;
    else if (const auto at = found.find(port); at != found.end())
      StartScanAt(*scans.back(), at->second);
  }
  return scans;
}

// Where each radio was found, for the next run; the file is written only when that changed.
void rememberFound(const std::vector<std::unique_ptr<RadioJob>>& jobs, const FoundPorts& before) {
  FoundPorts now = before;
  for (const auto& job : jobs)
    if (const RadioReport& r = job->report(); r.found)
      now[r.radio.port] = {r.radio.rate, r.radio.dataBits, r.radio.parity};
  if (now != before && !SaveFoundPorts(now)) err(std::string("unable to write ") + kFoundPortsFile);
}

int runRadios(Command command, const QStringList& ports, const JobSettings& settings, bool json,
              bool everyPort, uint32_t startRate, bool outputFolder) {
  Progress progress(isatty(STDERR_FILENO) == 1);
  SetLogPortPrefixes(ports.size() > 1);
  const FoundPorts found = LoadFoundPorts();
  const std::vector<std::unique_ptr<ScanChoices>> scans =
      scansFor(ports, *settings.scan, startRate, found);
  std::vector<std::unique_ptr<RadioJob>> jobs;
  for (qsizetype i = 0; i < ports.size(); ++i) {
    JobSettings own = settings;
    own.scan = scans[static_cast<std::size_t>(i)].get();
    jobs.push_back(std::make_unique<RadioJob>(ports[i], own, progressOf(progress)));
  }
  Gate gate(jobs.size());
  std::mutex output;
  std::vector<std::unique_ptr<QThread>> threads;
  // This thread and each radio's take part in the clock from the start: none can move it on
  // before the others have begun (see StartClockThread).
  WaitClock::takePart();
  for (auto& job : jobs) {
    auto starting = std::make_shared<WaitClockHold>();
    threads.emplace_back(QThread::create([&, j = job.get(), starting] {
      WaitClock::takePart();
      starting->release();
      const LogPortScope about(j->report().port.toStdString());
      j->findAndRead();
      if (gate.arriveAndWait()) j->carryOut();
      j->release();
      if (!j->report().listed) return;
      const std::lock_guard lock(output);
      progress.finish();
      printReport(j->report(), command, json);
    }));
    threads.back()->start();
    if (!threads.back()->isRunning()) {
      starting->release();
      job->threadFailed();
      gate.arriveWithoutWaiting();
      const std::lock_guard lock(output);
      progress.finish();
      printReport(job->report(), command, json);
    }
  }
  serveUntil([&] { return gate.allArrived(); }, jobs, progress);
  if (everyPort) hideEmptyPorts(jobs);
  if (outputFolder) refuseSharedSerials(jobs);
  bool valid = true;
  for (auto& job : jobs) valid = job->resolve() && valid;
  if (!valid)
    for (auto& job : jobs)
      if (job->report().outcome == JobOutcome::Done) {
        job->report().outcome = JobOutcome::BadInput;
        job->report().problems.push_back("nothing written: an input does not suit every radio");
      }
  const bool interrupted = Interrupted();
  if (valid && interrupted)
    for (auto& job : jobs)
      if (job->report().outcome == JobOutcome::Done) {
        job->report().outcome = JobOutcome::Interrupted;
        job->report().problems.push_back("interrupted; nothing was written or saved");
      }
  gate.open(valid && !interrupted);
  serveUntil(
      [&] {
        // A thread that never started is not running either.
        return std::none_of(threads.begin(), threads.end(),
                            [](const auto& t) { return t->isRunning(); });
      },
      jobs, progress);
  rememberFound(jobs, found);
  int code = kExitOk;
  for (auto& job : jobs)
    if (job->report().listed) code = WorseExit(code, ExitCodeOf(job->report().outcome));
  return Interrupted() ? kExitInterrupted : code;
}

// -o names a folder when it is one or ends in '/'.
bool namesFolder(const QString& path) { return path.endsWith('/') || QFileInfo(path).isDir(); }

// In a folder a radio's file is named by its serial number, which the radio gives: only letters
// and digits make a name, so no reply can reach outside the folder.
bool nameInFolder(std::string folder, const RadioConfig& radio, std::string& path,
                  std::string& problem) {
  const std::string serial = SerialKey(radio.SerialNumber);
  const bool plain = !serial.empty() && std::all_of(serial.begin(), serial.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (!plain) {
    problem = "the serial number \"" + radio.SerialNumber +
              "\" makes no file name; the settings were not saved";
    return false;
  }
  if (!folder.ends_with('/')) folder += '/';
  path = folder + serial + ".cfg";
  return true;
}

// Where `read -o` saves: a file with one radio; a folder (created when missing, one level)
// with several, each radio's file named by its serial number.
std::optional<int> prepareOutput(const QString& path, qsizetype radios, JobSettings& settings,
                                 bool& folder) {
  folder = namesFolder(path);
  if (folder)
    settings.settingsFile = [dir = path.toStdString()](const RadioConfig& radio, std::string& to,
                                                       std::string& problem) {
      return nameInFolder(dir, radio, to, problem);
    };
  else
    settings.settingsFile = [file = path.toStdString()](const RadioConfig&, std::string& to,
                                                        std::string&) {
      to = file;
      return true;
    };
  if (radios > 1 && !folder) {
    err("with several radios -o names a folder, such as -o units/ (one SERIAL.cfg per radio)");
    return kExitUsage;
  }
  if (!folder || QFileInfo(path).isDir()) return std::nullopt;
  if (QDir().mkdir(path)) return std::nullopt;
  err("unable to create the folder " + path.toStdString());
  return kExitCannotCreate;
}

// station PROFILE.cfg: the options of a station; the ports checked against the map by it.
int runStation(const QCommandLineParser& p, const QStringList& args) {
  if (args.size() != 2) {
    err("station takes one settings file (the profile); see station --help");
    return kExitUsage;
  }
  for (const char* other : {"port", "set", "one-by-one", "no-verify", "output", "rate"})
    if (p.isSet(other)) {
      err(std::string("--") + other + " does not go with station; see station --help");
      return kExitUsage;
    }
  if (p.isSet("ports") && p.isSet("all")) {
    err("--ports and --all exclude each other");
    return kExitUsage;
  }
  StationCommand command;
  command.json = p.isSet("json");
  command.inputs.profile = args[1];
  command.inputs.values = p.value("values");
  command.inputs.report = p.value("report");
  command.inputs.again = p.isSet("again");
  command.inputs.anyModel = p.isSet("any-model");
  command.inputs.fast = p.isSet("fast");  // as for the other commands; FastReplies=1 too
  std::string problem;
  const std::optional<HistoryChoice> history = ChooseHistory(p, problem);
  if (!history) {
    err(problem);
    return kExitUsage;
  }
  command.inputs.history = history->destination;
  command.inputs.stationName = history->station;
  command.inputs.operatorName = history->operatorName;
  if (p.isSet("ports")) {
    for (const QString& port : p.value("ports").split(',', Qt::SkipEmptyParts))
      command.inputs.ports << port.trimmed().toUpper();
    if (command.inputs.ports.isEmpty()) {
      err("--ports names no port");
      return kExitUsage;
    }
    command.inputs.watchUsb = false;
  }
  return RunStation(command, out, [] { return outputError.load() != 0; });
}

int runCommand(const QStringList& arguments) {
  QCommandLineParser p;
  p.setApplicationDescription(kSummary);
  p.addHelpOption();
  p.addVersionOption();
  p.addPositionalArgument("command", "ports, find, read, diff, apply, verify, defaults or help");
  p.addOptions({
      {"port", "Serve the radio on this port only (no scan of the others).", "COMn"},
      {"ports", "Serve one radio on each of these ports.", "COM1,COM3"},
      {"all", "Serve one radio on every port of the port map."},
      {"values", "Per-radio values by serial number, on top of the file.", "UNITS.csv"},
      {"set", "A value on top of the file (repeatable).", "NAME=VALUE"},
      {"one-by-one", "The scan port after port instead of every port at once."},
      {"no-verify", "apply: do not read the radio again to compare."},
      {"fast", "End each reply at the radio's prompt instead of after 150 ms of silence."},
      {"rate", "Start the scan at this rate (bit/s) instead of where a radio was last found.", "N"},
      {{"o", "output"},
       "read: save the settings file here; with several radios a folder, one SERIAL.cfg per "
       "radio.",
       "FILE.cfg"},
      {"json", "One JSON object per radio on stdout."},
      {"report", "station: append one line per unit to this file (CSV when it ends in .csv).",
       "FILE"},
      {"again", "station: write a unit that passed before with the same settings again."},
      {"history", "The unit history: a file, or postgresql://user:password@host:port/db.", "DEST"},
      {"station", "The bench's name in the history (default: the host name).", "NAME"},
      {"operator", "Who works at the bench, for the history.", "NAME"},
      {"serial", "history: the runs of this serial number.", "SN"},
      {"since", "history: the runs begun on or after this date.", "DATE"},
      {"result", "history: the runs with this result (PASS, FAIL, ABORTED).", "RESULT"},
      {"csv", "history: CSV for spreadsheets."},
      {"any-model",
       "station: write a radio that lacks parameters of the profile without them (otherwise it "
       "FAILs untouched)."},
  });
  if (!p.parse(arguments)) {
    err(p.errorText().toStdString());
    return kExitUsage;
  }
  if (p.isSet("version")) {
    out(QCoreApplication::applicationName().toStdString() + " " +
        QCoreApplication::applicationVersion().toStdString() + "\n");
    return kExitOk;
  }
  const QStringList args = p.positionalArguments();
  if (p.isSet("help") && args.value(0) == "station") {
    out(kStationHelp);
    return kExitOk;
  }
  if (p.isSet("help") || args.isEmpty()) {
    out(p.helpText().toStdString());
    return args.isEmpty() && !p.isSet("help") ? kExitUsage : kExitOk;
  }
  if (args[0] == "help") {
    if (args.size() == 2 && args[1] == "parameters") {
      out(ParameterHelp());
      return kExitOk;
    }
    out(p.helpText().toStdString());
    return kExitOk;
  }
  for (const char* listing : {"serial", "since", "result", "csv"})
    if (p.isSet(listing) && args[0] != "history") {
      err(std::string("--") + listing + " goes with history only; see --help");
      return kExitUsage;
    }
  if (args[0] == "history") {
    if (args.size() != 1) {
      err("history takes no file");
      return kExitUsage;
    }
    return RunHistoryCommand(p, out, err);
  }
  const bool json = p.isSet("json");
  // Logs the ports in force: only a command that works on ports writes logfile.dat.
  ReloadPortMap();
  const std::unique_ptr<VirtualTime> testTime =
      VirtualTimeForTests(args[0] == "station" && !p.isSet("ports"));
  if (args[0] == "ports") return args.size() == 1 ? runPorts(json) : kExitUsage;
  if (args[0] == "station") return runStation(p, args);
  if (p.isSet("report") || p.isSet("again") || p.isSet("any-model")) {
    err("--report, --again and --any-model go with station only; see --help");
    return kExitUsage;
  }

  const std::optional<Command> command = commandNamed(args[0]);
  if (!command) {
    err("unknown command \"" + args[0].toStdString() + "\"; see --help");
    return kExitUsage;
  }
  if (args.size() != (takesFile(*command) ? 2 : 1)) {
    err(takesFile(*command) ? args[0].toStdString() + " takes one settings file"
                            : args[0].toStdString() + " takes no file");
    return kExitUsage;
  }
  const bool writes = *command == Command::Apply || *command == Command::Defaults;
  if ((p.isSet("set") && !takesFile(*command) && !writes) ||
      (p.isSet("output") && *command != Command::Read) || (p.isSet("no-verify") && !writes) ||
      (p.isSet("values") && !takesFile(*command)) ||
      (p.isSet("one-by-one") && (p.isSet("port") || p.isSet("ports") || p.isSet("all")))) {
    err("an option does not go with " + args[0].toStdString() + "; see --help");
    return kExitUsage;
  }
  uint32_t startRate = 0;
  if (p.isSet("rate")) {
    bool number = false;
    startRate = p.value("rate").toUInt(&number);
    if (!number || startRate == 0) {
      err("--rate takes a rate in bit/s, such as --rate 38400");
      return kExitUsage;
    }
  }
  std::string problem;
  const std::optional<QStringList> ports = portsToServe(p, problem);
  if (!ports) {
    err(problem);
    return kExitUsage;
  }
  RunInputs inputs;
  if (const std::optional<InputError> e = readInputs(p, *command, args, inputs)) {
    err(e->text);
    return e->code;
  }
  if (ports->isEmpty()) {
    err("the port map names no port");
    return kExitNoRadio;
  }

  JobSettings settings;
  bool outputFolder = false;
  if (p.isSet("output"))
    if (const std::optional<int> code =
            prepareOutput(p.value("output"), ports->size(), settings, outputFolder))
      return *code;
  const ScanChoices scan = LoadScanChoices(Prefs);
  settings.command = *command;
  settings.verify = !p.isSet("no-verify");
  settings.oneByOne = p.isSet("one-by-one");
  settings.inputs = &inputs;
  settings.scan = &scan;
  // Taken here, before the radios' threads start; --fast holds for this run only.
  settings.prefs = scan.prefs;
  if (p.isSet("fast")) settings.prefs.FastReplies = 1;
  std::unique_ptr<HistoryWriter> history;
  RunContext context;
  if (*command == Command::Apply || *command == Command::Verify || *command == Command::Defaults) {
    const std::optional<HistoryChoice> choice = ChooseHistory(p, problem);
    if (!choice) {
      err(problem);
      return kExitUsage;
    }
    if (const std::optional<int> code = OpenHistoryWriter(*choice, history, err)) return *code;
    context.station = choice->station;
    context.operatorName = choice->operatorName;
    context.programVersion = QCoreApplication::applicationVersion();
    context.profileName = takesFile(*command) ? QFileInfo(args[1]).fileName() : "factory defaults";
    if (inputs.settingsText)
      context.profileSha256 = Sha256Hex(QByteArray::fromStdString(*inputs.settingsText));
    context.inputs = &inputs;
    settings.recording = RecordRuns(*history, context);
  } else if (p.isSet("history") || p.isSet("station") || p.isSet("operator")) {
    err("--history, --station and --operator go with apply, verify, defaults, station and "
        "history; see --help");
    return kExitUsage;
  }
  return runRadios(*command, *ports, settings, json, p.isSet("all"), startRate, outputFolder);
}
}  // namespace

int RunCli(const QStringList& arguments) {
  int code = runCommand(arguments);
  if (const int error = outputError.load()) {
    err(std::string("the output could not be written (") + std::strerror(error) +
        "); the radios' work went on to its end");
    code = WorseExit(code, kExitIoError);
  }
  return code;
}
