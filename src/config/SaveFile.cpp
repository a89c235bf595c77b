// SPDX-License-Identifier: Apache-2.0
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "PlantedLinks.h"

namespace {
// The folder and the name of a link-free path.
std::pair<std::string, std::string> split(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A temporary file of a name nobody can guess, made anew in the folder (never through a link
// already there); -1 on failure.
int createTemporary(int folder, const std::string& name, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = "." + name + "." + std::to_string(random()) + ".tmp";
    const int fd = ::openat(folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The temporary file gets the bytes and the replaced file's permissions, reaches the disk and
// takes the name. Everything is done relative to the folder opened once, and the rename
// replaces the name itself: a link planted there after the check is replaced, not followed.
bool replaceIn(int folder, const std::string& name, std::string_view text) {
  struct stat old {};
  const bool replacing = ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && S_ISREG(old.st_mode) && ::faccessat(folder, name.c_str(), W_OK, 0) != 0)
    return false;  // a file the user may not write is not replaced either
  std::string temporary;
  const int fd = createTemporary(folder, name, temporary);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text);
  if (ok && replacing && S_ISREG(old.st_mode)) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
  if (!ok) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  ::fsync(folder);  // the rename itself is what a crash could otherwise lose
  return true;
}
}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text, std::string* refusal) {
  std::string target;
  if (std::string why = FollowOwnLinks(path, target); !why.empty()) {
    if (refusal) *refusal = why;
    return false;
  }
  const auto [folderPath, name] = split(target);
  if (name.empty() || name == "..") return false;
  const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool replaced = replaceIn(folder, name, text);
  ::close(folder);
  return replaced;
}
