// SPDX-License-Identifier: Apache-2.0
#include "PortMap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "WholeFile.h"

namespace {
const char* const kFileName = "comports.ini";
const char* const kUseSystemPorts = ": the system's serial ports are used instead";
// Sixteen lines of device paths (at most 4096 bytes each) come to 64 KiB; comments and blank
// lines get the rest. A larger file is no port list, and is not read.
constexpr std::size_t kMaxFileSize = 1 << 20;
// Problems named one by one, for the message and the log; the rest are counted, so a long
// broken file gives a box that fits on the screen.
constexpr std::size_t kNamedProblems = 5;
// How much of a line or a path a problem quotes.
constexpr std::size_t kQuotedLength = 80;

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

// A text from the file, cut short enough for a message box.
std::string shortened(const std::string& text) {
  return text.size() <= kQuotedLength ? text : text.substr(0, kQuotedLength) + "...";
}

// Why a path cannot be a serial port; empty when it may be one.
std::string devicePathProblem(const std::string& path) {
  const std::string shown = shortened(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? shown + " does not exist" : shown + ": " + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return shown + " is a directory, not a serial device";
  if (!S_ISCHR(st.st_mode)) return shown + " is not a character device, so not a serial device";
  return {};
}

// The device a path stands for, links followed; the path itself when it does not exist (yet).
std::string resolvedDevice(const std::string& path) {
  std::error_code error;
  const std::filesystem::path device = std::filesystem::canonical(path, error);
  return error ? path : device.string();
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

std::string tooLarge() { return "it is larger than " + std::to_string(kMaxFileSize) + " bytes"; }

// Why the file could not be read, told from what stands at its name. `readError` is the error
// the read failed with.
std::string unreadable(int readError) {
  struct stat st {};
  if (::stat(kFileName, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  return std::strerror(readError);
}

void countTheRest(std::vector<std::string>& problems) {
  if (problems.size() <= kNamedProblems) return;
  const std::size_t rest = problems.size() - kNamedProblems;
  problems.resize(kNamedProblems);
  problems.push_back("and " + std::to_string(rest) + " more line" + (rest == 1 ? "" : "s") +
                     " of " + kFileName + " that cannot be honoured");
}
}  // namespace

int PortNumberFromName(const std::string& name) {
  const int n = comNumber(name);
  return n >= 1 && n <= kMaxPortNumber ? n : 0;
}

PortMapLoad LoadPortMapText(const std::string& fileText) {
  PortMapLoad load;
  std::map<std::string, int> devices;  // resolved device path -> port number
  std::size_t start = 0;
  for (int lineNumber = 1; start < fileText.size(); ++lineNumber) {
    std::size_t end = fileText.find('\n', start);
    if (end == std::string::npos) end = fileText.size();
    const std::string line = trim(fileText.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::string where = std::string(kFileName) + " line " + std::to_string(lineNumber) +
                              ": \"" + shortened(line) + "\"";
    const std::size_t eq = line.find('=');
    const int number = eq == std::string::npos ? -1 : comNumber(trim(line.substr(0, eq)));
    const std::string target = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
    // A control character (a lone CR from an editor, say) belongs to no device name.
    const bool control = std::any_of(target.begin(), target.end(),
                                     [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (number < 0 || target.empty() || control) {
      load.problems.push_back(where +
                              " is not of the form COMn=device, COMn=sim or COMn=sim:OPTIONS");
      continue;
    }
    if (number < 1 || number > kMaxPortNumber) {
      load.problems.push_back(where + ": COM" + std::to_string(number) +
                              " is out of range (COM1 to COM16)");
      continue;
    }
    // Two ports on one device would have two threads drive one line.
    const std::string device = isSimTarget(target) ? std::string() : resolvedDevice(target);
    const auto same = devices.find(device);
    if (same != devices.end() && same->second != number) {
      load.problems.push_back(where + ": " + shortened(target) + " is the device of COM" +
                              std::to_string(same->second) + " already; this line is left out");
      continue;
    }
    if (load.ports.count(number)) {
      load.problems.push_back(where + ": COM" + std::to_string(number) +
                              " is named twice; this later line counts");
      std::erase_if(devices, [number](const auto& entry) { return entry.second == number; });
    }
    if (!device.empty()) {
      const std::string why = devicePathProblem(target);
      if (!why.empty()) load.problems.push_back(where + ": " + why);
      devices[device] = number;
    }
    load.ports[number] = target;
  }
  countTheRest(load.problems);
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
  std::string text;
  std::string error;
  switch (ReadWholeFile(kFileName, text, kMaxFileSize)) {
    case FileRead::Ok: return LoadPortMapText(text);
    case FileRead::Missing: return NumberSystemPorts(systemPorts());
    case FileRead::TooLarge: error = tooLarge(); break;
    case FileRead::Unreadable: error = unreadable(errno); break;
  }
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
