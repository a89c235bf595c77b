#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads up to size bytes; fewer when the file ends early or a read fails.
std::string readUpTo(int fd, size_t size) {
  std::string text(size, '\0');
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, text.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return text;
}

// The temporary file beside the target. Its name is fixed, so one left behind by a crash is
// taken over and renamed away (or removed) by the next write of the same file.
std::string temporaryFor(const std::string& path) { return path + ".new"; }

// Makes the rename itself durable: the folder's entry is what a crash could otherwise lose.
void syncFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

FileRead ReadWholeFile(const std::string& path, std::string& text) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
  if (!S_ISREG(st.st_mode)) return FileRead::Unreadable;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileRead::Unreadable;
  struct stat opened {};
  bool ok = ::fstat(fd, &opened) == 0;
  if (ok) {
    const auto size = static_cast<size_t>(opened.st_size);
    std::string read = readUpTo(fd, size);
    ok = read.size() == size;
    if (ok) text = std::move(read);
  }
  ::close(fd);
  return ok ? FileRead::Ok : FileRead::Unreadable;
}

bool ReplaceFile(const std::string& path, std::string_view text) {
  const std::string temporary = temporaryFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = true;
  if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && writeAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(path);
  return true;
}
