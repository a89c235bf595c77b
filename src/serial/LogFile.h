#pragma once
// logfile.dat: the running log that installers send in after a failed configuration.
// Every call opens, appends and closes the file, so it is complete at every moment. Calls from
// several threads are serialised.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr long kLogRotateSize = 1000000;

// Appends text, and CR LF when endLine is set. The first call of a run writes the run header.
// A log that cannot be written is reported once per run (the first failure); later failures
// are only counted, and the program goes on without the log until it can be written again.
void WriteLogFile(std::string_view text, bool endLine);
// The calls of this run whose text did not reach the log.
uint64_t LogWriteFailures();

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
  void keep(std::string_view text, bool endLine);
  std::vector<std::string> lines_;
  std::string open_;  // a line whose end has not been written yet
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
