/*
 * Opens files and web pages through replaceable openers: each function calls its opener when one
 * is set, and otherwise hands QDesktopServices a URL, for a file the absolute path as a local-file
 * URL.
 */
#include "DesktopServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
DesktopOpener fileOpener;
DesktopOpener webOpener;
}  // namespace

bool OpenFileInViewer(const QString& path) {
  if (fileOpener) return fileOpener(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool OpenWebPage(const QString& url) {
  if (webOpener) return webOpener(url);
  return QDesktopServices::openUrl(QUrl(url));
}

void SetFileViewerOpener(DesktopOpener opener) { fileOpener = std::move(opener); }
void SetWebPageOpener(DesktopOpener opener) { webOpener = std::move(opener); }
