// SPDX-License-Identifier: Apache-2.0
#include "Main.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdlib>

#include "CommPort.h"
#include "DesktopServices.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimRadioPeer.h"
#include "StartFolder.h"
#include "Translations.h"
#include "WholeFile.h"

namespace {
// The windows' language is fixed before the first window is built: init.ini's Language= when
// it names a language the program has, otherwise the system's.
void chooseLanguage() {
  std::string iniText;
  if (ReadWholeFile(kIniFileName, iniText, kMaxIniFileSize) != FileRead::Ok) iniText.clear();
  InstallTranslations(
      ChooseLanguage(QString::fromStdString(LanguageOf(iniText)), QLocale::system().name()));
}
}  // namespace

int main(int argc, char* argv[]) {
  // Before any file is touched: a start from the menu works in ~/QLWizard. The variable is
  // dropped so that programs started from here do not take it on.
  const std::string menuFolder =
      MenuStartFolder(std::getenv(kMenuStartVariable), std::getenv("HOME"));
  unsetenv(kMenuStartVariable);
  const std::string folderProblem = menuFolder.empty() ? std::string() : EnterFolder(menuFolder);

  QApplication app(argc, argv);
  chooseLanguage();
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    PostMessage(TranslatedMessage(QString::fromStdString(text)),
                TranslatedMessage(QString::fromStdString(caption)));
  });
  SetLogViewerOpener(
      [](const std::string& path) { return OpenFileInViewer(QString::fromStdString(path)); });
  // The port layer's messages are message boxes in the program.
  SetPortMessages({[](const QString& text, const QString& caption) {
                     ShowMessage(TranslatedMessage(text), TranslatedMessage(caption));
                   },
                   [](const QString& text, const QString& caption) {
                     PostMessage(TranslatedMessage(text), TranslatedMessage(caption));
                   }});
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  ReloadPortMap();                        // logs the ports in force once at start
  app.setApplicationName("QLWizard");
  app.setDesktopFileName(QLW_APP_ID);
  if (!folderProblem.empty())
    PostMessage(QCoreApplication::translate("TForm1", "Cannot work in %1\nThe files are kept in %2")
                    .arg(QString::fromStdString(folderProblem),
                         QDir::toNativeSeparators(QDir::currentPath())),
                "QLWizard");
  TForm1 form;
  return RunProgram(form);
}
