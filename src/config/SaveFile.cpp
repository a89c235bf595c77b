// SPDX-License-Identifier: Apache-2.0
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>

#include "PlantedLinks.h"

namespace {
// Makes the rename itself durable: the folder's entry is what a crash could otherwise lose.
void syncFolderOf(const std::string& path) {
  const QString folder = QFileInfo(QFile::decodeName(path.c_str())).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text, std::string* refusal) {
  std::string target;
  if (std::string why = FollowOwnLinks(path, target); !why.empty()) {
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
