// SPDX-License-Identifier: Apache-2.0
#include "StartFolder.h"

#include <filesystem>
#include <string_view>

// A null menuStart or any value other than exactly "1" returns empty, so the program stays in the
// current directory.
std::string MenuStartFolder(const char* menuStart, const char* home) {
  if (!menuStart || std::string_view(menuStart) != "1") return {};
  if (!home || home[0] != '/') return {};
  // lexically_normal folds doubled slashes and dot parts, so a home of "/home/u//" gives
  // "/home/u/QLWizard".
  return (std::filesystem::path(home) / kMenuFolderName).lexically_normal().string();
}

std::string EnterFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directory(folder, error);  // an existing folder is no error
  // The directory changes only after the create succeeded; otherwise the create's error is
  // returned and the current directory stays as it was.
  if (!error) std::filesystem::current_path(folder, error);
  return error ? folder + ": " + error.message() : std::string();
}
