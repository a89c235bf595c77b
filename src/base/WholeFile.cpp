// SPDX-License-Identifier: Apache-2.0
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Reads up to size bytes; fewer when the file ends early or a read fails.
std::string readUpTo(int fd, std::size_t size) {
  std::string text(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, text.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

// The descriptor is checked as well: the path may have been replaced since it was looked at.
FileRead readOpened(int fd, std::string& text, std::size_t maxSize) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileRead::Unreadable;
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > maxSize) return FileRead::TooLarge;
  std::string read = readUpTo(fd, size);
  if (read.size() != size) return FileRead::Unreadable;
  text = std::move(read);
  return FileRead::Ok;
}
}  // namespace

FileRead ReadWholeFile(const std::string& path, std::string& text, std::size_t maxSize) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
  if (!S_ISREG(st.st_mode)) return FileRead::Unreadable;
  // Should a device have taken the file's place meanwhile, it does not become this process's
  // terminal, and a pipe cannot hold the program up: opened without waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
  const FileRead result = readOpened(fd, text, maxSize);
  ::close(fd);
  return result;
}
