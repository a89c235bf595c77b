// SPDX-License-Identifier: Apache-2.0
#include "SystemReport.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The registry value is read into a buffer of this many bytes, terminator included.
constexpr size_t kProductTypeBufferBytes = 80;

// Sizes are compared first so std::equal never reads past the end of b; each char goes through
// unsigned char before toupper, since a negative char value is undefined there.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Gives '\0' for text of length 0 or 1, so the service-pack tests below just fail on short text
// instead of indexing out of range.
char secondChar(const std::string& s) { return s.size() > 1 ? s[1] : '\0'; }

// Only 4.0, 4.10 and 4.90 are named; any other version on this platform gives an empty report. The
// second character of csdVersion picks the release, e.g. 4.0 with csdVersion " C" gives "Microsoft
// Windows 95 OSR2 ".
std::string windows9xName(const WindowsVersionRecord& v) {
  if (v.majorVersion == 4 && v.minorVersion == 0) {
    const char c = secondChar(v.csdVersion);
    return std::string("Microsoft Windows 95 ") + (c == 'C' || c == 'B' ? "OSR2 " : "");
  }
  if (v.majorVersion == 4 && v.minorVersion == 10)
    return std::string("Microsoft Windows 98 ") + (secondChar(v.csdVersion) == 'A' ? "SE " : "");
  if (v.majorVersion == 4 && v.minorVersion == 90) return "Microsoft Windows Millennium Edition\n";
  return "";
}

// Checked from 5.2 down; any major below 5 counts as NT, while other 5.x minors and majors above 5
// give an empty name, leaving only the edition and the build line.
std::string ntName(const WindowsVersionRecord& v) {
  if (v.majorVersion == 5 && v.minorVersion == 2) return "Microsoft Windows Server 2003 family,";
  if (v.majorVersion == 5 && v.minorVersion == 1) return "Microsoft Windows XP ";
  if (v.majorVersion == 5 && v.minorVersion == 0) return "Microsoft Windows 2000 ";
  if (v.majorVersion < 5) return "Microsoft Windows NT ";
  return "";
}

// Workstations are split by the personal-suite bit alone; servers and domain controllers by
// version, with the datacenter bit tested before enterprise so a mask holding both reads as
// Datacenter. Web Edition needs the mask to equal the blade bit exactly, so blade plus any other
// bit falls to Standard. Any other product type adds nothing.
std::string ntEdition(const WindowsVersionRecord& v) {
  const uint16_t suite = v.suiteMask;
  if (v.productType == kProductWorkstation) {
    if (v.majorVersion == 4) return "Workstation 4.0 ";
    return suite & kSuitePersonal ? "Home Edition " : "Professional ";
  }
  if (v.productType != kProductServer && v.productType != kProductDomainController) return "";
  if (v.majorVersion == 5 && v.minorVersion == 2) {
    if (suite & kSuiteDatacenter) return "Datacenter Edition ";
    if (suite & kSuiteEnterprise) return "Enterprise Edition ";
    if (suite == kSuiteBlade) return "Web Edition ";
    return "Standard Edition ";
  }
  if (v.majorVersion == 5 && v.minorVersion == 0) {
    if (suite & kSuiteDatacenter) return "Datacenter Server ";
    if (suite & kSuiteEnterprise) return "Advanced Server ";
    return "Server ";
  }
  // Reached by servers whose version is neither 5.2 nor 5.0, such as NT 4.
  return suite & kSuiteEnterprise ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
}

// Without the extended record the product type comes from the registry; nullopt when it
// cannot be read.
std::optional<std::string> ntEditionFromRegistry(const WindowsVersionRecord& v,
                                                 const WindowsRegistryFacts& registry) {
  // A value that would not fit the fixed buffer with its terminator counts as unreadable: 79
  // characters pass, 80 do not.
  if (!registry.productType || registry.productType->size() + 1 > kProductTypeBufferBytes)
    return std::nullopt;
  std::string text;
  const std::string& type = *registry.productType;
  // Matching ignores case and at most one of the three can hold; an unrecognised type leaves text
  // empty, so only the version follows, e.g. "4.0 ".
  if (equalsIgnoringCase(type, "WINNT")) text = "Workstation ";
  if (equalsIgnoringCase(type, "LANMANNT")) text = "Server ";
  if (equalsIgnoringCase(type, "SERVERNT")) text = "Advanced Server ";
  return text + std::to_string(v.majorVersion) + "." + std::to_string(v.minorVersion) + " ";
}

std::string ntBuildLine(const WindowsVersionRecord& v, const WindowsRegistryFacts& registry) {
  // Only the low 16 bits of the build number are printed: 0x04000565 gives " (Build 1381)\n".
  const std::string build = " (Build " + std::to_string(v.buildNumber & 0xFFFF) + ")\n";
  // On NT 4 the presence of the hotfix key turns a "Service Pack 6" text into "Service Pack 6a".
  if (v.majorVersion == 4 && equalsIgnoringCase(v.csdVersion, "Service Pack 6") &&
      registry.hotfixQ246009)
    return "Service Pack 6a" + build;
  return v.csdVersion + build;
}

// A missing or unreadable file yields an empty string, as nothing is streamed into text.
std::string readFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of a "key : value" or "key: value" line of a /proc text, or empty.
std::string procValue(const std::string& text, const std::string& key) {
  // The name before the first colon is compared after its trailing blanks are stripped, so "model
  // name\t: X" matches "model name"; the value starts after leading spaces and tabs and runs to
  // the line end. Only the first matching line counts.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    if (name != key) continue;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

// Reads decimal digits from the start and stops at the first non-digit, so "16318460 kB" gives
// 16318460 and empty text gives 0.
uint64_t leadingNumber(const std::string& text) {
  uint64_t n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

// Only text wrapped in a matching pair of single or double quotes is unwrapped, otherwise it is
// returned as is. Inside double quotes a backslash is dropped and the next character kept, except
// just before the closing quote: "a\"b" gives a"b. Single-quoted text is copied verbatim.
std::string unquote(const std::string& raw) {
  if (raw.size() < 2 || (raw.front() != '"' && raw.front() != '\'') || raw.back() != raw.front())
    return raw;
  const char quote = raw.front();
  std::string value;
  for (size_t i = 1; i + 1 < raw.size(); ++i) {
    if (quote == '"' && raw[i] == '\\' && i + 2 < raw.size()) ++i;
    value += raw[i];
  }
  return value;
}

// Empty words are skipped, so no doubled or trailing spaces appear.
void appendWord(std::string& text, const std::string& word) {
  if (word.empty()) return;
  if (!text.empty()) text += ' ';
  text += word;
}

// The count is right-aligned in a field of seven: 2048 gives " Total Memory    2048 Kbytes.".
std::string memoryLine(const char* label, uint64_t kilobytes) {
  char line[96];
  std::snprintf(line, sizeof line, " %s %*ld %sbytes.", label, 7, static_cast<long>(kilobytes),
                "K");
  return line;
}

}  // namespace

std::string WindowsSystemReport(const WindowsVersionRecord& v,
                                const WindowsRegistryFacts& registry) {
  // An unreadable record is reported before the platform is looked at; an unknown platform gives
  // an empty report, which differs from kReportFailure.
  if (!v.obtained) return kReportFailure;
  if (v.platformId == kPlatformWin32s) return "Microsoft Win32s\n";
  if (v.platformId == kPlatformWindows) return windows9xName(v);
  if (v.platformId != kPlatformNT) return "";

  std::string text = ntName(v);
  if (v.extended) {
    text += ntEdition(v);
  } else {
    // Without the extended record an unreadable registry value turns the whole report into the
    // failure value, not a partial line.
    const std::optional<std::string> edition = ntEditionFromRegistry(v, registry);
    if (!edition) return kReportFailure;
    text += *edition;
  }
  return text + ntBuildLine(v, registry);
}

std::map<std::string, std::string> ParseOsRelease(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Carriage returns are stripped so CRLF files parse; comments, blank lines, lines without '='
    // and lines with an empty key are skipped, and a repeated key keeps its last value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos || eq == 0) continue;
    values[line.substr(0, eq)] = unquote(line.substr(eq + 1));
  }
  return values;
}

// Name and edition from os-release, then the kernel in the place of the service pack and its
// build text in the place of the build number: "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18
// (Build #1 SMP ...)".
std::string LinuxSystemReport(const LinuxSystemFacts& facts) {
  if (!facts.unameRead) return kReportFailure;
  auto os = ParseOsRelease(facts.osRelease);
  std::string name = os["PRETTY_NAME"];
  // PRETTY_NAME wins; NAME and VERSION are joined only when it is missing or empty.
  if (name.empty()) {
    appendWord(name, os["NAME"]);
    appendWord(name, os["VERSION"]);
  }
  std::string text = name;
  appendWord(text, os["VARIANT"]);
  appendWord(text, facts.sysname);
  appendWord(text, facts.release);
  // The report always ends in ")\n" here, which SystemReportLogText drops for the log.
  return text + " (Build " + facts.version + ")\n";
}

std::vector<std::string> HardwareInfoLines(const HardwareFacts& facts) {
  return {"Hardware information:",
          "",
          " Number of processors: " + std::to_string(facts.processors),
          " Processor type: " + facts.processorType,
          memoryLine("Total Memory", facts.totalKilobytes),
          memoryLine("Available Memory", facts.availableKilobytes)};
}

void ParseMemInfo(const std::string& text, HardwareFacts& facts) {
  // A missing key yields 0, as leadingNumber of empty text is 0.
  facts.totalKilobytes = leadingNumber(procValue(text, "MemTotal"));
  // Older kernels have no MemAvailable; free memory is the nearest they give.
  std::string available = procValue(text, "MemAvailable");
  if (available.empty()) available = procValue(text, "MemFree");
  facts.availableKilobytes = leadingNumber(available);
}

std::string ParseCpuModel(const std::string& text) { return procValue(text, "model name"); }

std::string DescribeThisSystem() {
  LinuxSystemFacts facts;
  facts.osRelease = readFile("/etc/os-release");
  // /usr/lib/os-release is read only when /etc/os-release gives no text; a failing uname makes the
  // whole report the failure value.
  if (facts.osRelease.empty()) facts.osRelease = readFile("/usr/lib/os-release");
  utsname names{};
  facts.unameRead = uname(&names) == 0;
  if (facts.unameRead) {
    facts.sysname = names.sysname;
    facts.release = names.release;
    facts.version = names.version;
  }
  return LinuxSystemReport(facts);
}

// The processor type is the machine name, with the model where the kernel gives one.
HardwareFacts ReadHardwareFacts() {
  HardwareFacts facts;
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on error, which is recorded as zero processors.
  facts.processors = online > 0 ? static_cast<unsigned>(online) : 0;
  utsname names{};
  if (uname(&names) == 0) facts.processorType = names.machine;
  const std::string model = ParseCpuModel(readFile("/proc/cpuinfo"));
  // The comma goes in only when uname gave a machine name, so the result is "machine, model", or
  // the model alone.
  if (!model.empty()) facts.processorType += (facts.processorType.empty() ? "" : ", ") + model;
  ParseMemInfo(readFile("/proc/meminfo"), facts);
  return facts;
}

std::string SystemReportLogText(const std::string& report) {
  // The failure value maps to the fixed text; otherwise the last character is dropped, e.g.
  // "...(Build 1381)\n" loses its line feed. An empty report stays empty.
  if (report == kReportFailure) return kReportFailureText;
  return report.empty() ? report : report.substr(0, report.size() - 1);
}
