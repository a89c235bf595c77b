// SPDX-License-Identifier: Apache-2.0
#include "DesktopServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {
// Each of these four hooks starts empty. While a hook is empty, the matching function below uses
// the desktop's own opener or dialog. Passing an empty function to a setter restores that
// behaviour.
DesktopOpener fileOpener;
DesktopOpener webOpener;
SaveFileChooser saveChooser;
OpenFileChooser openChooser;
}  // namespace

bool OpenFileInViewer(const QString& path) {
  if (fileOpener) return fileOpener(path);
  // The path is made absolute against the process's current folder before it becomes a file URL,
  // so a relative name such as "out/report.pdf" opens the file under the working directory.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool OpenWebPage(const QString& url) {
  if (webOpener) return webOpener(url);
  return QDesktopServices::openUrl(QUrl(url));
}

void SetFileViewerOpener(DesktopOpener opener) { fileOpener = std::move(opener); }
void SetWebPageOpener(DesktopOpener opener) { webOpener = std::move(opener); }

QString ChooseSaveFile(const QString& proposedName, const QString& filter,
                       const QString& defaultSuffix) {
  // A replacement chooser gets only the proposed name. The filter and default suffix are used only
  // by the real dialog.
  if (saveChooser) return saveChooser(proposedName);
  QFileDialog dialog(nullptr, QString(), proposedName, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  // Cancelling, or accepting with nothing selected, gives an empty string. Otherwise the first
  // selected file is the result.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void SetSaveFileChooser(SaveFileChooser chooser) { saveChooser = std::move(chooser); }

QString ChooseOpenFile(const QString& filter, const QString& defaultSuffix) {
  // A replacement chooser gets no arguments, so it decides the name without the filter or suffix.
  if (openChooser) return openChooser();
  QFileDialog dialog(nullptr, QString(), QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile lets the user pick only one file, and only one that already exists.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void SetOpenFileChooser(OpenFileChooser chooser) { openChooser = std::move(chooser); }
