#include "Main.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>

#include "CommPort.h"
#include "DesktopServices.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimRadioPeer.h"
#include "StartFolder.h"

int main(int argc, char* argv[]) {
  // Before any file is touched: a start from the menu works in ~/QLWizard. The variable is
  // dropped so that programs started from here do not take it on.
  const std::string menuFolder =
      MenuStartFolder(std::getenv(kMenuStartVariable), std::getenv("HOME"));
  unsetenv(kMenuStartVariable);
  const std::string folderProblem = menuFolder.empty() ? std::string() : EnterFolder(menuFolder);

  QApplication app(argc, argv);
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    PostMessage(QString::fromStdString(text), QString::fromStdString(caption));
  });
  SetLogViewerOpener(
      [](const std::string& path) { return OpenFileInViewer(QString::fromStdString(path)); });
  // The port layer's messages are message boxes in the program.
  SetPortMessages(
      {[](const QString& text, const QString& caption) { ShowMessage(text, caption); },
       [](const QString& text, const QString& caption) { PostMessage(text, caption); }});
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  ReloadPortMap();                        // logs the ports in force once at start
  app.setApplicationName("QLWizard");
  app.setDesktopFileName(QLW_APP_ID);
  if (!folderProblem.empty())
    PostMessage(QString::fromStdString("Cannot work in " + folderProblem) +
                    "\nThe files are kept in " + QDir::toNativeSeparators(QDir::currentPath()),
                "QLWizard");
  TForm1 form;
  return RunProgram(form);
}
