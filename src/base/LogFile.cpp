// SPDX-License-Identifier: Apache-2.0
#include "LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "PlantedLinks.h"

namespace fs = std::filesystem;

namespace {
std::mutex logMutex;
bool LogHeaderPending = true;
bool failureReported = false;
uint64_t writeFailures = 0;
LogErrorReporter errorReporter;
FileOpener viewerOpener;
bool failRenames = false;
std::atomic<bool> portPrefixes{false};

// The line this thread is assembling, the calls that made it, and the port it is about.
struct ThreadLine {
  std::string text;
  uint64_t calls = 0;
  std::string port;
};
thread_local ThreadLine threadLine;

const char* const kLogName = "logfile.dat";

thread_local LogCapture* threadCapture = nullptr;

std::string localTimeText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[128];
  std::size_t n = std::strftime(text, sizeof text, format, &tm);
  return std::string(text, n);
}

// The log is appended to where it stands, through the user's own links only: in a shared
// folder a link planted at its name is not followed, and only a regular file is written (a
// FIFO there would hold every log line).
std::FILE* openLog() {
  std::string target;
  if (!FollowOwnLinks(kLogName, target).empty()) return nullptr;
  const int fd =
      ::open(target.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* file = nullptr;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = ::fdopen(fd, "ab");
  if (!file) ::close(fd);
  return file;
}

// Called with the lock released: a message box runs an event loop that may log again.
void report(std::unique_lock<std::mutex>& lock, const std::string& text,
            const std::string& caption) {
  LogErrorReporter reporter = errorReporter;
  lock.unlock();
  if (reporter)
    reporter(text, caption);
  else
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::string firstFreeBackupName() {
  for (unsigned n = 0;; ++n) {
    std::string name = "logfile" + std::to_string(n) + ".bak";
    std::error_code ec;
    if (!fs::exists(name, ec) && !ec) return name;
  }
}

// Moves an over-long log to the first free backup name. When the rename fails the log stays
// where it is and keeps growing: nothing already logged may be lost.
void rotateIfLarge(std::FILE*& file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return;
  long size = std::ftell(file);
  if (size <= kLogRotateSize) return;
  std::fclose(file);
  file = nullptr;
  std::error_code ec;
  if (!failRenames) fs::rename(kLogName, firstFreeBackupName(), ec);
  file = openLog();
}

// The log's copy for the viewer: the log read as it is written (through the user's own links,
// a regular file only, never waiting on a FIFO), the copy made anew under a temporary name and
// renamed to logfile.txt, so whatever was planted at that name is replaced, never followed.
bool copyForViewer() {
  std::string source;
  if (!FollowOwnLinks(kLogName, source).empty()) return false;
  const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  const char* const temporary = ".logfile.txt.tmp";
  ::unlink(temporary);  // a name of ours; O_EXCL below refuses anything put back meanwhile
  int out = -1;
  if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode))
    out = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  bool ok = out >= 0;
  char buffer[65536];
  for (ssize_t n = 0; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;)
    ok = n > 0 && ::write(out, buffer, static_cast<std::size_t>(n)) == n;
  ::close(in);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  if (ok) ok = ::rename(temporary, "logfile.txt") == 0;
  if (!ok && out >= 0) ::unlink(temporary);
  return ok;
}
}  // namespace

std::string LogRunHeader(const std::string& date, const std::string& time) {
  return "New Data------------------------------------------\r\n" + date + "  |  " + time + "\r\n";
}

void SetLogPortPrefixes(bool on) { portPrefixes = on; }

LogPortScope::LogPortScope(std::string port) : previous_(std::move(threadLine.port)) {
  threadLine.port = std::move(port);
}

LogPortScope::~LogPortScope() { threadLine.port = std::move(previous_); }

// Trying to open the log again on every call costs one failing system call: cheap enough to
// notice at once when the log can be written again.
void WriteLogFile(std::string_view text, bool endLine) {
  ThreadLine& line = threadLine;
  const std::string prefix = portPrefixes && !line.port.empty() ? line.port + ": " : "";
  if (line.calls == 0) line.text = prefix;
  // A radio's reply may hold line ends of its own: every line it makes names the port too.
  for (char c : text) {
    line.text += c;
    if (c == '\n') line.text += prefix;
  }
  ++line.calls;
  if (!endLine) return;
  line.text += "\r\n";
  const std::string whole = std::move(line.text);
  const uint64_t calls = line.calls;
  line.text.clear();
  line.calls = 0;
  if (threadCapture) {
    threadCapture->lines_.push_back(whole.substr(0, whole.size() - 2));
    return;
  }

  std::unique_lock lock(logMutex);
  std::FILE* file = openLog();
  if (file) rotateIfLarge(file);
  bool written = file != nullptr;
  if (file) {
    std::string bytes;
    if (LogHeaderPending) bytes = LogRunHeader(localTimeText("%x"), localTimeText("%X"));
    bytes += whole;
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (written) LogHeaderPending = false;
  }
  if (written) return;
  writeFailures += calls;
  if (failureReported) return;
  failureReported = true;
  report(lock, "Erroring opening logfile.dat", "LogFile Error");
}

LogCapture::LogCapture() : previous_(threadCapture) { threadCapture = this; }

LogCapture::~LogCapture() { threadCapture = previous_; }

std::vector<std::string> LogCapture::take() { return std::exchange(lines_, {}); }

uint64_t LogWriteFailures() {
  std::lock_guard lock(logMutex);
  return writeFailures;
}

void ViewLogFile() {
  std::unique_lock lock(logMutex);
  if (!copyForViewer()) {
    report(lock, "Erroring opening logfile.dat", "LogFile Error");
    return;
  }
  FileOpener opener = viewerOpener;
  lock.unlock();
  if (opener) opener("logfile.txt");
}

void SetLogErrorReporter(LogErrorReporter reporter) {
  std::lock_guard lock(logMutex);
  errorReporter = std::move(reporter);
}

void SetLogViewerOpener(FileOpener opener) {
  std::lock_guard lock(logMutex);
  viewerOpener = std::move(opener);
}

void ResetLogHeaderPending() {
  std::lock_guard lock(logMutex);
  LogHeaderPending = true;
  threadLine.text.clear();
  threadLine.calls = 0;
  failureReported = false;
  writeFailures = 0;
}

void FailLogRenamesForTest(bool fail) {
  std::lock_guard lock(logMutex);
  failRenames = fail;
}
