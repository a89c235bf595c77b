// SPDX-License-Identifier: Apache-2.0
#include "SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>

namespace {
// Makes the rename itself durable: the folder's entry is what a crash could otherwise lose.
void syncFolderOf(const QString& path) {
  // The file written is the one a link points to, so its folder is the one that changed.
  const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool ReplaceFile(const std::string& path, std::string_view text) {
  const QString name = QFile::decodeName(path.c_str());
  // QSaveFile writes a temporary file it creates exclusively in the target's folder (a link
  // is resolved first), copies the old file's permissions onto it, syncs it and renames it over
  // the target on commit.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const auto size = static_cast<qint64>(text.size());
  // Without a commit the temporary file goes with `file`, the target untouched.
  if (file.write(text.data(), size) != size || !file.commit()) return false;
  syncFolderOf(name);
  return true;
}
