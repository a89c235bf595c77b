// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one-line description of the operating system that the About box shows and the start-up
// log carries, and the hardware lines of the About box. The texts are built from plain records
// so that they can be checked for any system, wherever the program runs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The report's failure value: the system could not be described.
inline const std::string kReportFailure = "0";
inline const std::string kReportFailureText = "Erroring getting info from Windows";

// --- Windows: the version record and the two registry values the report looks at.
enum WindowsPlatform : uint32_t { kPlatformWin32s = 0, kPlatformWindows = 1, kPlatformNT = 2 };
inline constexpr uint16_t kSuiteEnterprise = 0x0002;
inline constexpr uint16_t kSuiteDatacenter = 0x0080;
inline constexpr uint16_t kSuitePersonal = 0x0200;
inline constexpr uint16_t kSuiteBlade = 0x0400;
inline constexpr uint8_t kProductWorkstation = 1;
inline constexpr uint8_t kProductDomainController = 2;
inline constexpr uint8_t kProductServer = 3;

struct WindowsVersionRecord {
  bool obtained = true;   // false: neither the extended nor the basic record could be read
  bool extended = false;  // the extended record was read: productType and suiteMask are valid
  uint32_t platformId = kPlatformNT;
  uint32_t majorVersion = 0;
  uint32_t minorVersion = 0;
  uint32_t buildNumber = 0;
  std::string csdVersion;  // the service-pack text
  uint16_t suiteMask = 0;
  uint8_t productType = 0;
};

struct WindowsRegistryFacts {
  // "ProductType" under SYSTEM\CurrentControlSet\Control\ProductOptions; empty when the key
  // or the value cannot be read.
  std::optional<std::string> productType;
  // SOFTWARE\Microsoft\Windows NT\CurrentVersion\Hotfix\Q246009 exists (NT 4 Service Pack 6a).
  bool hotfixQ246009 = false;
};

std::string WindowsSystemReport(const WindowsVersionRecord& version,
                                const WindowsRegistryFacts& registry);

// --- Linux: the same line from /etc/os-release and uname.
struct LinuxSystemFacts {
  std::string osRelease;  // the text of os-release; empty when there is none
  bool unameRead = true;
  std::string sysname, release, version;  // uname's -s, -r and -v
};

std::map<std::string, std::string> ParseOsRelease(const std::string& text);
std::string LinuxSystemReport(const LinuxSystemFacts& facts);

// --- Hardware lines.
struct HardwareFacts {
  unsigned processors = 0;
  std::string processorType;
  uint64_t totalKilobytes = 0;
  uint64_t availableKilobytes = 0;
};

std::vector<std::string> HardwareInfoLines(const HardwareFacts& facts);
// Memory totals from the text of /proc/meminfo (its "kB" are units of 1024 bytes).
void ParseMemInfo(const std::string& text, HardwareFacts& facts);
// The processor's model name from the text of /proc/cpuinfo, or empty.
std::string ParseCpuModel(const std::string& text);

// --- This computer.
std::string DescribeThisSystem();  // the report, or kReportFailure
HardwareFacts ReadHardwareFacts();

// The start-up log's line: the report without its final line feed, or the failure text.
std::string SystemReportLogText(const std::string& report);
