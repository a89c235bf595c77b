// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh temporary directory made the current one for as long as the object lives; the old
// current directory comes back and the scratch one is removed afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix)
      : original_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(original_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  std::filesystem::path original_;
  std::filesystem::path dir_;
};
