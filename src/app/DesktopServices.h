#pragma once
// Opening a file in the desktop's viewer and a web page in the browser. Tests replace the
// openers to see what would have been opened.
#include <QString>
#include <functional>

bool OpenFileInViewer(const QString& path);
bool OpenWebPage(const QString& url);

using DesktopOpener = std::function<bool(const QString&)>;
void SetFileViewerOpener(DesktopOpener opener);  // empty: the desktop's own
void SetWebPageOpener(DesktopOpener opener);
