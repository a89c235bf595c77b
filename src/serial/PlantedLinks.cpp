// SPDX-License-Identifier: Apache-2.0
#include "PlantedLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {
// As the kernel's limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string linkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return text;
}

// World-writable with the sticky bit: anyone may put a link there, only its owner remove it.
bool sharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// Why the link at `path` must not be followed; empty when it may.
std::string linkRefusal(const std::string& path, const struct stat& link) {
  struct stat folder {};
  if (::stat(folderOf(path).c_str(), &folder) != 0 || !sharedFolder(folder)) return {};
  if (link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
    return path + " is a link in a shared folder that belongs to another user";
  struct stat pointed {};
  if (::stat(path.c_str(), &pointed) != 0)
    return path + " is a link in a shared folder to a file that does not exist";
  return {};
}
}  // namespace

std::string FollowOwnLinks(std::string path, std::string& target) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    const std::string next = linkText(path);
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || next.empty()) {
      target = path;
      return {};
    }
    if (std::string why = linkRefusal(path, st); !why.empty()) return why;
    path = next.front() == '/' ? next : folderOf(path) + "/" + next;
  }
  return path + ": too many levels of links";
}
