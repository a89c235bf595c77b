// SPDX-License-Identifier: Apache-2.0
// Test entry for everything that uses Qt: windows are created offscreen and message boxes are
// answered by the test script instead of being shown.
#include <QApplication>

#include "CommPort.h"
#include "DesktopServices.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "SimPortDevice.h"
#include "TestDirectory.h"

namespace {
class ScriptedBoxes : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    MessageBoxScript::begin();
    // No real file dialog in a test: the file dialogs are cancelled unless a test answers them.
    SetSaveFileChooser([](const QString&) { return QString(); });
    SetOpenFileChooser([] { return QString(); });
    ResetLogHeaderPending();
  }
  void OnTestEnd(const testing::TestInfo&) override { MessageBoxScript::end(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  InstallTestDirectoryListener();
  RegisterSimulatedPorts();
  SetPortMessages(
      {[](const QString& text, const QString& caption) { ShowMessage(text, caption); },
       [](const QString& text, const QString& caption) { PostMessage(text, caption); }});
  testing::UnitTest::GetInstance()->listeners().Append(new ScriptedBoxes);
  SetLogErrorReporter([](const std::string& text, const std::string& caption) {
    ShowMessage(QString::fromStdString(text), QString::fromStdString(caption));
  });
  return RUN_ALL_TESTS();
}
