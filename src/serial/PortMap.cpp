#include "PortMap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace {
const char* const kFileName = "comports.ini";
const char* const kUseSystemPorts = ": the system's serial ports are used instead";

std::string trim(const std::string& text) {
  const char* const blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isSimTarget(const std::string& target) {
  return target == "sim" || target.rfind("sim:", 0) == 0;
}

// "COM" and a number without leading zeros; -1 for any other form.
int comNumber(const std::string& name) {
  if (name.size() < 4 || name.size() > 9 || name.compare(0, 3, "COM") != 0) return -1;
  if (name[3] == '0' && name.size() > 4) return -1;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

// Why a path cannot be a serial port; empty when it may be one.
std::string devicePathProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? path + " does not exist" : path + ": " + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return path + " is a directory, not a serial device";
  if (!S_ISCHR(st.st_mode)) return path + " is not a character device, so not a serial device";
  return {};
}

std::string portText(int number, const std::string& target) {
  return "COM" + std::to_string(number) + "=" + target;
}

void noteHighNumbers(PortMapLoad& load) {
  for (const auto& [number, target] : load.ports)
    if (number > kMaxScannedPort)
      load.notes.push_back(portText(number, target) +
                           ": reachable from the port dialog only (the start-up scan covers "
                           "COM1 to COM9)");
}

// USB and ACM adapters first, then the rest; within a group by the name's letters, then by its
// number as a number (ttyUSB2 before ttyUSB10).
auto deviceOrder(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const bool adapter = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  const std::string number = name.substr(digits);
  return std::make_tuple(adapter ? 0 : 1, name.substr(0, digits), number.size(), number, path);
}

bool readWholeFile(const char* name, std::string& text, std::string& error) {
  std::FILE* file = std::fopen(name, "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(file);
  return !failed;
}
}  // namespace

int PortNumberFromName(const std::string& name) {
  const int n = comNumber(name);
  return n >= 1 && n <= kMaxPortNumber ? n : 0;
}

PortMapLoad LoadPortMapText(const std::string& fileText) {
  PortMapLoad load;
  std::size_t start = 0;
  for (int lineNumber = 1; start < fileText.size(); ++lineNumber) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string::npos) end = fileText.size();
    const std::string line = trim(fileText.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::string where =
        std::string(kFileName) + " line " + std::to_string(lineNumber) + ": \"" + line + "\"";
    const std::size_t eq = line.find('=');
    const int number = eq == std::string::npos ? -1 : comNumber(trim(line.substr(0, eq)));
    const std::string target = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
    if (number < 0 || target.empty()) {
      load.problems.push_back(where +
                              " is not of the form COMn=device, COMn=sim or COMn=sim:OPTIONS");
      continue;
    }
    if (number < 1 || number > kMaxPortNumber) {
      load.problems.push_back(where + ": COM" + std::to_string(number) +
                              " is out of range (COM1 to COM16)");
      continue;
    }
    if (load.ports.count(number))
      load.problems.push_back(where + ": COM" + std::to_string(number) +
                              " is named twice; this later line counts");
    if (!isSimTarget(target)) {
      const std::string why = devicePathProblem(target);
      if (!why.empty()) load.problems.push_back(where + ": " + why);
    }
    load.ports[number] = target;
  }
  noteHighNumbers(load);
  return load;
}

PortMapLoad NumberSystemPorts(std::vector<std::string> devicePaths) {
  std::sort(devicePaths.begin(), devicePaths.end(), [](const std::string& a, const std::string& b) {
    return deviceOrder(a) < deviceOrder(b);
  });
  PortMapLoad load;
  int number = 1;
  for (const auto& path : devicePaths) {
    if (number > kMaxPortNumber)
      load.notes.push_back(path + ": no port number left (COM1 to COM16 are taken)");
    else
      load.ports[number++] = path;
  }
  noteHighNumbers(load);
  return load;
}

PortMapLoad LoadPortMap(const std::function<std::vector<std::string>()>& systemPorts) {
  struct stat st {};
  if (::stat(kFileName, &st) != 0 && errno == ENOENT) return NumberSystemPorts(systemPorts());
  std::string text, error;
  if (S_ISDIR(st.st_mode))
    error = "it is a directory";
  else
    readWholeFile(kFileName, text, error);
  if (error.empty()) return LoadPortMapText(text);
  PortMapLoad load = NumberSystemPorts(systemPorts());
  load.problems.insert(load.problems.begin(), std::string(kFileName) + " cannot be read (" + error +
                                                  ")" + kUseSystemPorts);
  return load;
}

PortMap ParsePortMap(const std::string& fileText) { return LoadPortMapText(fileText).ports; }

PortMap PortMapFromDevices(std::vector<std::string> devicePaths) {
  return NumberSystemPorts(std::move(devicePaths)).ports;
}

std::string DescribePortMap(const PortMap& map) {
  if (map.empty()) return "Ports: none";
  std::string text = "Ports:";
  for (const auto& [number, target] : map) {
    text += ' ';
    text += portText(number, target);
  }
  return text;
}
