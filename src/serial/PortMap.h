#pragma once
// Which device stands behind each port name "COM1".."COM16".
// With a comports.ini in the current directory exactly the ports it names exist, one line
// each: "COM3=/dev/ttyUSB0", "COM1=sim" or "COM1=sim:OPTIONS". Without it the enumerated
// serial ports, in order of device name, are COM1, COM2, ...
#include <map>
#include <string>
#include <vector>

inline constexpr int kMaxPortNumber = 16;

using PortMap = std::map<int, std::string>;  // port number -> device path or "sim[:options]"

PortMap ParsePortMap(const std::string& fileText);
PortMap PortMapFromDevices(std::vector<std::string> devicePaths);
// "COM7" -> 7; 0 for anything else.
int PortNumberFromName(const std::string& name);
std::string DescribePortMap(const PortMap& map);
