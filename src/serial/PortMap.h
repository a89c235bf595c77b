// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which device stands behind each port name "COM1".."COM16".
// With a comports.ini in the current directory exactly the ports it names exist, one line
// each: "COM3=/dev/ttyUSB0", "COM1=sim" or "COM1=sim:OPTIONS" (blank lines and lines starting
// with '#' or ';' are skipped). Without it the system's serial ports are COM1, COM2, ...: USB
// and ACM adapters first, then on-board UARTs, each group in order of device name.
#include <functional>
#include <map>
#include <string>
#include <vector>

inline constexpr int kMaxPortNumber = 16;
// The start-up scan reaches COM1 to COM9 only; higher numbers are for the port dialog.
inline constexpr int kMaxScannedPort = 9;

using PortMap = std::map<int, std::string>;  // port number -> device path or "sim[:options]"

// A port map and what was found while making it.
struct PortMapLoad {
  PortMap ports;
  // One line per thing that cannot be honoured, for one message to the user and the log.
  std::vector<std::string> problems;
  // Worth a log line only (ports numbered above 9, ports left without a number).
  std::vector<std::string> notes;
};

// comports.ini's text. A line of another form or with a number outside COM1..COM16 is left
// out and named. A device path that does not exist, is a directory or is not a character
// device is named too, but stays in the map: an adapter plugged in later then opens, and
// opening a port that still cannot be used says why. A line naming the device of an earlier
// port again (the same path, or a link to it) is named and left out: one device, one port. The
// first five problems are named (long lines cut short), the rest counted in one more line.
PortMapLoad LoadPortMapText(const std::string& fileText);
// The system's serial devices, numbered as above; those beyond COM16 get no number.
PortMapLoad NumberSystemPorts(std::vector<std::string> devicePaths);
// comports.ini from the current directory, or the system's ports (asked for only then) when
// there is none. A comports.ini that is not a regular file (never opened then), is larger than
// any port list, or cannot be read is said, and the system's ports are used instead.
PortMapLoad LoadPortMap(const std::function<std::vector<std::string>()>& systemPorts);

// The ports of LoadPortMapText and NumberSystemPorts alone.
PortMap ParsePortMap(const std::string& fileText);
PortMap PortMapFromDevices(std::vector<std::string> devicePaths);
// "COM7" -> 7; 0 for anything else.
int PortNumberFromName(const std::string& name);
std::string DescribePortMap(const PortMap& map);
