// SPDX-License-Identifier: Apache-2.0
#pragma once
// Opening a file in the desktop's viewer and a web page in the browser, and the file dialogs.
// Tests replace them to see what would have been opened and to answer the dialogs.
#include <QString>
#include <functional>

bool OpenFileInViewer(const QString& path);
bool OpenWebPage(const QString& url);

using DesktopOpener = std::function<bool(const QString&)>;
void SetFileViewerOpener(DesktopOpener opener);  // empty: the desktop's own
void SetWebPageOpener(DesktopOpener opener);

// The save dialog: the chosen file name, or empty when the user cancelled. It asks before
// replacing an existing file.
QString ChooseSaveFile(const QString& proposedName, const QString& filter,
                       const QString& defaultSuffix);
using SaveFileChooser = std::function<QString(const QString& proposedName)>;
void SetSaveFileChooser(SaveFileChooser chooser);  // empty: the desktop's own dialog

// The open dialog: the chosen file name, or empty when the user cancelled.
QString ChooseOpenFile(const QString& filter, const QString& defaultSuffix);
using OpenFileChooser = std::function<QString()>;
void SetOpenFileChooser(OpenFileChooser chooser);  // empty: the desktop's own dialog
