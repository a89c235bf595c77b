#include "Main.h"

#include <QApplication>

#include "CommPort.h"
#include "DesktopServices.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimRadioPeer.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    PostMessage(QString::fromStdString(text), QString::fromStdString(caption));
  });
  SetLogViewerOpener(
      [](const std::string& path) { return OpenFileInViewer(QString::fromStdString(path)); });
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  ReloadPortMap();                        // logs the ports in force once at start
  app.setApplicationName("QLWizard");
  TForm1 form;
  return RunProgram(form);
}
