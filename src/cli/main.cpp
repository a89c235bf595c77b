// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli: the radios' settings from scripts, without a display.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "Cli.h"
#include "CommPort.h"
#include "Interrupt.h"
#include "LogFile.h"
#include "SimLink.h"
#include "SimPortDevice.h"
#include "SimRadioPeer.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  app.setApplicationName("qlwizard-cli");
  app.setApplicationVersion(QLW_VERSION);
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  });
  RegisterSimulatedPorts();
  SimLink::setPeerFactory(MakeSimRadio);  // "sim" ports in comports.ini get a simulated radio
  InstallInterruptHandler();              // the port layer's messages go to stderr: no windows here
  // A reader that goes away (`| head -1`) must not end the radios' work mid-write: a failed
  // write to stdout is noticed and reported at the end instead.
  std::signal(SIGPIPE, SIG_IGN);
  return RunCli(app.arguments());
}
