// qlwizard-cli: the radios' settings from scripts, without a display.
#include <QCoreApplication>
#include <cstdio>

#include "Cli.h"
#include "CommPort.h"
#include "Interrupt.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimRadioPeer.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  app.setApplicationName("qlwizard-cli");
  app.setApplicationVersion(QLW_VERSION);
  // No windows: what the engine would show in a message box is recorded and printed instead.
  MessageBoxScript::begin();
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  });
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  ReloadPortMap();                        // logs the ports in force once at start
  InstallInterruptHandler();
  return RunCli(app.arguments());
}
