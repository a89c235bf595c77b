// SPDX-License-Identifier: Apache-2.0
// comports.ini is a hand-edited file: the reader must take any bytes, keep only ports COM1 to
// COM16 with a target each, put no device behind two ports, and name its problems in a message
// that fits on the screen.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "PortMap.h"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

bool isSim(const std::string& target) { return target == "sim" || target.rfind("sim:", 0) == 0; }

std::string device(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const PortMapLoad load = LoadPortMapText(text);
  std::set<std::string> devices;
  for (const auto& [number, target] : load.ports) {
    check(number >= 1 && number <= kMaxPortNumber);
    check(!target.empty() && target.find_first_of("\r\n") == std::string::npos);
    check(target.front() != ' ' && target.back() != ' ');
    if (!isSim(target)) check(devices.insert(device(target)).second);
  }
  // Five problems by name and one line counting the rest, each quoting at most a short piece.
  check(load.problems.size() <= 6);
  for (const std::string& problem : load.problems) check(problem.size() < 400);
  check(ParsePortMap(text) == load.ports);
  (void)DescribePortMap(load.ports);
  return 0;
}
