// SPDX-License-Identifier: Apache-2.0
// Test entry for the radio engine without windows: QtCore only, the simulated ports registered,
// each test in its own directory with a fresh log.
#include <QCoreApplication>

#include "LogFile.h"
#include "SimPortDevice.h"
#include "TestDirectory.h"

namespace {
class FreshLog : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { ResetLogHeaderPending(); }
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  InstallTestDirectoryListener();
  RegisterSimulatedPorts();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshLog);
  return RUN_ALL_TESTS();
}
