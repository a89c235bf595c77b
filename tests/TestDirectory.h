#pragma once
// Every test runs in a fresh temporary current directory, since init.ini, qlwizard.dat and
// logfile.dat live in the current directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TestDirectoryListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "qlwtest-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::filesystem::current_path(original_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path original_;
  std::filesystem::path dir_;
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
