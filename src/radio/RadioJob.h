// SPDX-License-Identifier: Apache-2.0
#pragma once
// One radio's work on its own port, from finding it to the verified result. It runs in two
// halves so that nothing is written to any radio before every radio's inputs were found valid:
// findAndRead() for all radios (each on a thread of its own) and resolve(), then carryOut().
// The port stays open in between, so the radio stays in configuration mode. qlwizard-cli and
// the station drive it; each follows it through a JobProgress.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "ApplyPass.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "Discovery.h"
#include "JobOutcome.h"
#include "Parameters.h"
#include "RunInputs.h"
#include "ScanChoices.h"

enum class Command { Find, Read, Diff, Apply, Verify, Defaults };

// Where a radio's work stands, for a caller that shows it as a state rather than as text.
enum class JobStage { Searching, Reading, Writing, Storing, Verifying };

// How a radio's work is followed and stopped. Every function is called on the radio's thread.
struct JobProgress {
  // The radio's current step ("reading 3 of 10").
  std::function<void(const QString& port, const QString& text)> step = [](const QString&,
                                                                          const QString&) {};
  // A line that stays (a warning, a problem).
  std::function<void(const QString& port, const QString& text)> note = [](const QString&,
                                                                          const QString&) {};
  // The same steps as a stage and its progress (3 of 10; 0 of 0 where there is no count).
  std::function<void(JobStage stage, int done, int total)> stage = [](JobStage, int, int) {};
  // True ends the work at its next step (Ctrl+C, a station stopping).
  std::function<bool()> cancelled = [] { return false; };
  // Why the radio is taken to be gone (a station saw its lines fall or its adapter go), or
  // empty. Gone ends the work as a cancel does, but as a radio lost (74), not as interrupted.
  std::function<std::string()> gone = [] { return std::string(); };
  // An exchange of the apply pass brought no reply after all its tries.
  std::function<void()> unanswered = [] {};
  // The port layer's messages about the radio's port (a pulled adapter's failed read), called
  // on any thread; empty: the program's message boxes show them.
  std::function<void(const QString& text, const QString& caption)> portMessage;
};

struct Change {
  const Parameter* parameter;
  int radio;
  int target;
};

struct RadioReport {
  QString port;
  bool listed = true;  // --all leaves out ports where no radio answered
  JobOutcome outcome = JobOutcome::Done;
  std::vector<std::string> problems;  // why the outcome is not Done, one line each
  bool found = false;
  FoundRadio radio;
  bool read = false;
  RadioConfig config;  // as read; after apply as the pass left it
  std::vector<Change> changes;
  std::vector<std::string> skipped;  // what the inputs hold that this radio lacks
  std::vector<std::string> written;
  std::string savedAs;  // read -o: the settings file written
  bool stored = false;  // the store ("m>") went out; only `verified` confirms it was taken
  bool verified = false;
  std::vector<Change> mismatches;  // what the radio holds against what it should
  std::string runId;               // the unit history's id of this run; empty when not recorded
};

// The unit history's record of a run that writes or verifies: begin() before anything is
// written to the radio, end() once the result is known. Each returns false when the history
// could not be written, and the run then fails (IoFailure). Empty functions: no history.
struct JobRecording {
  std::function<bool(RadioReport& report, Command command)> begin;
  std::function<bool(RadioReport& report, Command command)> end;
};

struct JobSettings {
  Command command = Command::Read;
  bool verify = true;
  bool oneByOne = false;  // the start-up scan port after port rather than every port at once
  // read: names the settings file the radio's values are saved to, or says why this radio gives
  // no name (false). None: nothing is saved.
  std::function<bool(const RadioConfig& radio, std::string& path, std::string& problem)>
      settingsFile;
  const RunInputs* inputs = nullptr;
  const ScanChoices* scan = nullptr;
  // The copy of the preferences every radio's work follows on its own thread; Prefs itself is
  // not read there.
  Preferences prefs;
  JobRecording recording;
};

class RadioJob {
 public:
  // An empty port runs the start-up scan over every port. `target` is the device the port
  // opens when it is not the port map's (a USB adapter's node); empty: the map's.
  RadioJob(QString port, const JobSettings& settings, JobProgress progress, QString target = {});

  void findAndRead();
  // What this radio is to hold; false when an input does not suit it, which stops the run.
  bool resolve();
  // Writes, compares or saves, as the command says.
  void carryOut();
  void release();
  // The system could not start a thread for this radio or its port: NoThread, nothing more is
  // tried. Returns false.
  bool threadFailed();
  // Ctrl+C: the port's waits end at once (the progress's cancelled() must say so too);
  // callable from any thread.
  void cancel() { port_.cancelReads(); }

  RadioReport& report() { return report_; }
  // The radio's port, for a caller that follows its line reports (its listeners stay through
  // the job's reopenings).
  CommPort& port() { return port_; }
  // What carryOut() does, decided once the radio is read (a station verifies a unit it has
  // provisioned before).
  void setCommand(Command command) { settings_.command = command; }

 private:
  void fail(JobOutcome outcome, const std::string& problem);
  bool recorded() const;
  bool openPort();
  bool find(int dataBits, uint32_t rate, uint8_t parity);
  bool scanEveryPort();
  bool reconnect();
  bool wakeAsLeft();
  bool failIfGone(const std::string& what);
  bool readRadio(RadioConfig& into);
  bool take(const Assignment& a);
  void collectChanges();
  void apply();
  void reportUnstored(const ApplyResult& result, bool refused);
  void verifyApplied();
  void saveSettingsFile();
  DiscoveryLink discoveryLink();
  void step(const QString& text) { progress_.step(report_.port, text); }
  bool cancelled() const { return progress_.cancelled(); }
  const Preferences& prefs() const { return settings_.prefs; }

  JobSettings settings_;
  JobProgress progress_;
  QString target_;
  bool verifying_ = false;  // the read-out is the one after the store
  CommPort port_;
  RadioReport report_;
};

// What a port that did not open means, from the system's reason.
JobOutcome OpenFailureOutcome(const QString& why);
