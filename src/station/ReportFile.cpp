// SPDX-License-Identifier: Apache-2.0
#include "ReportFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>

namespace {

// A header longer than this is not this report's.
constexpr qint64 kHeaderLimit = 4096;
// The room a unit's line takes at most (its reason and written names are short).
constexpr off_t kLineRoom = 16384;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file's first line as a spreadsheet may have saved it, compared without its quotes,
// byte-order mark and CR.
QString firstLine(int fd) {
  QByteArray head(kHeaderLimit, '\0');
  const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
  head.truncate(n > 0 ? n : 0);
  head.truncate(head.indexOf('\n') < 0 ? head.size() : head.indexOf('\n'));
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  return QString::fromUtf8(head).remove('\r').remove('"');
}

bool endsWithLineEnd(int fd, off_t size) {
  char last = '\n';
  return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// A file just made is on the disk only once its folder is.
void syncFolder(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReportFile::open(const QString& path, QString& error) {
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  csv_ = path.endsWith(".csv", Qt::CaseInsensitive);
  // O_NOFOLLOW: a link at the name is refused rather than written through; O_NONBLOCK: a FIFO
  // planted there does not hang the open.
  fd_ = ::open(QFile::encodeName(path).constData(),
               O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int why = errno;
    error = path + ": " +
            (why == ELOOP ? QString("is a symbolic link; the report is not written through one")
                          : systemError(why));
    return false;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    error = path + ": " +
            (why == EWOULDBLOCK ? QString("another station is writing its report there")
                                : systemError(why));
  } else if (prepare(error)) {
    return true;
  }
  ::close(fd_);
  fd_ = -1;
  return false;
}

bool ReportFile::prepare(QString& error) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path_ + ": not a regular file";
    return false;
  }
  lineOpen_ = !endsWithLineEnd(fd_, st.st_size);
  if (st.st_size == 0) {
    syncFolder(path_);
    return !csv_ || writeLine(UnitReportCsvHeader().toUtf8(), error);
  }
  if (csv_ && firstLine(fd_) != UnitReportCsvHeader()) {
    error = path_ + ": its first line is not this report's header (" + UnitReportCsvHeader() +
            "); name another file";
    return false;
  }
  return true;
}

bool ReportFile::append(const UnitReport& unit, QString& error) {
  if (fd_ < 0) {
    error = "the report file is not open";
    return false;
  }
  const QByteArray line = csv_ ? UnitReportCsvRow(unit).toUtf8()
                               : QJsonDocument(UnitReportJson(unit)).toJson(QJsonDocument::Compact);
  std::lock_guard lock(mutex_);
  return writeLine(line, error);
}

bool ReportFile::reserveLine(QString& error) {
  std::lock_guard lock(mutex_);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    error = path_ + ": " + (fd_ < 0 ? QString("the report file is not open") : systemError(errno));
    return false;
  }
  // A file system that cannot reserve room leaves the line to its write.
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, st.st_size, kLineRoom) == 0 || errno == EOPNOTSUPP)
    return true;
  error = path_ + ": " + systemError(errno);
  return false;
}

bool ReportFile::writeLine(const QByteArray& line, QString& error) {
  const QByteArray bytes = (lineOpen_ ? "\n" : "") + line + "\n";
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.constData() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // What reached the file decides whether it now ends inside a line.
      if (done > 0) lineOpen_ = bytes[done - 1] != '\n';
      error = path_ + ": " + systemError(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += n;
  }
  lineOpen_ = false;
  if (::fsync(fd_) != 0) {
    error = path_ + ": " + systemError(errno);
    return false;
  }
  return true;
}
