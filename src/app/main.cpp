#include "Main.h"

#include <QApplication>
#include <QTimer>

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
  // The port layer's messages are message boxes in the program.
  SetPortMessages(
      {[](const QString& text, const QString& caption) { ShowMessage(text, caption); },
       [](const QString& text, const QString& caption) { PostMessage(text, caption); }});
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  ReloadPortMap();                        // logs the ports in force once at start
  app.setApplicationName("QLWizard");
  TForm1 form;
  // The start-up sequence runs inside the event loop, so its modal windows have one.
  QTimer::singleShot(0, &form, [&form] { form.ShowBootup(); });
  return app.exec();
}
