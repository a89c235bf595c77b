// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every test runs in a fresh temporary current directory, since init.ini, qlwizard.dat and
// logfile.dat live in the current directory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ScratchDirectory.h"

class TestDirectoryListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { dir_.emplace("qlwtest"); }
  void OnTestEnd(const testing::TestInfo&) override { dir_.reset(); }

 private:
  std::optional<ScratchDirectory> dir_;
};

inline void InstallTestDirectoryListener() {
  testing::UnitTest::GetInstance()->listeners().Append(new TestDirectoryListener);
}

// Whole files as bytes, for tests that check what the program wrote.
inline void writeRaw(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
