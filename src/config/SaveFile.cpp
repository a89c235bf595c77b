// SPDX-License-Identifier: Apache-2.0
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <climits>

namespace {
// As the kernel's limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

// Makes the rename itself durable: the folder's entry is what a crash could otherwise lose.
void syncFolderOf(const std::string& path) {
  const QString folder = QFileInfo(QFile::decodeName(path.c_str())).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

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

// The file the bytes go to: `path` with its links followed one by one, each judged by the
// folder it lies in. Returns the refusal, empty when every link may be followed.
std::string followLinks(std::string path, std::string& target) {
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
}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text, std::string* refusal) {
  std::string target;
  if (std::string why = followLinks(path, target); !why.empty()) {
    if (refusal) *refusal = why;
    return false;
  }
  // QSaveFile writes a temporary file it creates exclusively in the target's folder, copies
  // the old file's permissions onto it, syncs it and renames it over the target on commit.
  QSaveFile file(QFile::decodeName(target.c_str()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(text.size());
  // Without a commit the temporary file goes with `file`, the target untouched.
  if (file.write(text.data(), size) != size || !file.commit()) return false;
  syncFolderOf(target);
  return true;
}
