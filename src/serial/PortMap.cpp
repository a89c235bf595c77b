#include "PortMap.h"

#include <algorithm>

namespace {
std::string trimLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}
}  // namespace

int PortNumberFromName(const std::string& name) {
  if (name.size() < 4 || name.size() > 5 || name.compare(0, 3, "COM") != 0) return 0;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (name[3] == '0') return 0;
  return n >= 1 && n <= kMaxPortNumber ? n : 0;
}

PortMap ParsePortMap(const std::string& fileText) {
  PortMap map;
  std::size_t start = 0;
  while (start < fileText.size()) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string::npos) end = fileText.size();
    std::string line = trimLineEnd(fileText.substr(start, end - start));
    start = end + 1;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq + 1 >= line.size()) continue;
    int number = PortNumberFromName(line.substr(0, eq));
    if (number == 0) continue;
    map[number] = line.substr(eq + 1);
  }
  return map;
}

PortMap PortMapFromDevices(std::vector<std::string> devicePaths) {
  std::sort(devicePaths.begin(), devicePaths.end());
  PortMap map;
  int number = 1;
  for (const auto& path : devicePaths) {
    if (number > kMaxPortNumber) break;
    map[number++] = path;
  }
  return map;
}

std::string DescribePortMap(const PortMap& map) {
  if (map.empty()) return "Ports: none";
  std::string text = "Ports:";
  for (const auto& [number, target] : map)
    text += " COM" + std::to_string(number) + "=" + target;
  return text;
}
