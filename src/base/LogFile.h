// SPDX-License-Identifier: Apache-2.0
#pragma once
// logfile.dat: the running log that installers send in after a failed configuration.
// Every finished line opens, appends and closes the file, so it is complete at every moment.
// A line is assembled per thread from the calls that make it up and written whole, so threads
// working on different ports at once never mix their lines.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr long kLogRotateSize = 1000000;

// Appends text, and CR LF when endLine is set; the text of calls without endLine waits in this
// thread's line until the call that ends it. The first call of a run writes the run header.
// A log that cannot be written is reported once per run (the first failure); later failures
// are only counted, and the program goes on without the log until it can be written again.
void WriteLogFile(std::string_view text, bool endLine);
// The calls of this run whose text did not reach the log.
uint64_t LogWriteFailures();

// For a process that serves several radios at once: from now on each line written while a
// LogPortScope is alive starts with that port's name ("COM3: "). Off by default, so the log of
// a single radio stays as it always was.
void SetLogPortPrefixes(bool on);
// While alive, the lines this thread writes are about the named port.
class LogPortScope {
 public:
  explicit LogPortScope(std::string port);
  ~LogPortScope();
  LogPortScope(const LogPortScope&) = delete;
  LogPortScope& operator=(const LogPortScope&) = delete;

 private:
  std::string previous_;
};

// While alive, the lines this thread writes are kept here instead of going to the log, so that
// work done on several ports at once can be logged port by port afterwards, each port's lines
// together.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // The finished lines so far, without their CR LF; the capture starts empty again.
  std::vector<std::string> take();

 private:
  friend void WriteLogFile(std::string_view text, bool endLine);
  std::vector<std::string> lines_;
  LogCapture* previous_;
};

// Copies logfile.dat to logfile.txt and opens it in the desktop's text viewer.
void ViewLogFile();

// Where a failure to open the log is reported (a message box in the program): once per run for
// writing, every time for viewing. It is called without the log's lock held.
using LogErrorReporter = std::function<void(const std::string& text, const std::string& caption)>;
void SetLogErrorReporter(LogErrorReporter reporter);
// Opens a file in the desktop's viewer; returns false when it could not.
using FileOpener = std::function<bool(const std::string& path)>;
void SetLogViewerOpener(FileOpener opener);

// For tests: a new run (the header is written again by the next call, a failure is reported
// again, and the failure count starts from 0).
void ResetLogHeaderPending();
// For tests: make the rename of a rotation fail, as on a file system that refuses it.
void FailLogRenamesForTest(bool fail);

// The two header lines, for a given date and time text.
std::string LogRunHeader(const std::string& date, const std::string& time);
