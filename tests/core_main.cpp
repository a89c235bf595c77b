// SPDX-License-Identifier: Apache-2.0
// Test entry for the Qt-free libraries.
#include "TestDirectory.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InstallTestDirectoryListener();
  return RUN_ALL_TESTS();
}
