// SPDX-License-Identifier: Apache-2.0
// The operating-system report and the hardware lines, from records of any system.
#include <gtest/gtest.h>

#include "SystemReport.h"

namespace {

// Builds an NT record as the extended version query gives it, with the product type and suite mask
// filled in and extended set to true.
WindowsVersionRecord nt(uint32_t major, uint32_t minor, uint32_t build, std::string servicePack,
                        uint8_t productType, uint16_t suite) {
  WindowsVersionRecord v;
  v.extended = true;
  v.platformId = kPlatformNT;
  v.majorVersion = major;
  v.minorVersion = minor;
  v.buildNumber = build;
  v.csdVersion = std::move(servicePack);
  v.productType = productType;
  v.suiteMask = suite;
  return v;
}

// This is the same NT record with extended cleared, so the report has to take the product type
// from the registry facts instead.
WindowsVersionRecord ntBasic(uint32_t major, uint32_t minor, uint32_t build, std::string sp) {
  WindowsVersionRecord v = nt(major, minor, build, std::move(sp), 0, 0);
  v.extended = false;
  return v;
}

// Major version 4 with minor 0, 10 or 90 selects 95, 98 or Millennium below; the service pack text
// carries the release letter.
WindowsVersionRecord win9x(uint32_t minor, std::string servicePack) {
  WindowsVersionRecord v;
  v.platformId = kPlatformWindows;
  v.majorVersion = 4;
  v.minorVersion = minor;
  v.buildNumber = 0x040A0000 | 2222;  // 9x keeps the version in the build's high word
  v.csdVersion = std::move(servicePack);
  return v;
}

struct WindowsCase {
  const char* name;
  WindowsVersionRecord version;
  WindowsRegistryFacts registry;
  std::string report;
};

// Short aliases keep the case table readable.
const uint8_t kWs = kProductWorkstation;
const uint8_t kSrv = kProductServer;
const uint8_t kDc = kProductDomainController;

// Note that an empty service pack leaves two spaces before "(Build", and that the 9x reports end
// with a space instead of a newline, except Millennium.
TEST(WindowsSystemReport, NamesEachVersionEditionAndServicePack) {
  const WindowsRegistryFacts none;
  WindowsRegistryFacts sp6a;
  sp6a.hotfixQ246009 = true;
  auto registry = [](const char* productType) {
    WindowsRegistryFacts r;
    r.productType = productType;
    return r;
  };
  // Only the low 16 bits of the build are shown, so 0x05010000 | 2600 prints 2600. Datacenter wins
  // when Enterprise is also set. Blade alone is Web Edition, but Blade with another suite bit is
  // Standard. NT4 "service pack 6" plus hotfix Q246009 reads "Service Pack 6a".
  const std::vector<WindowsCase> cases = {
      {"xp_professional", nt(5, 1, 2600, "Service Pack 2", kWs, 0x0100), none,
       "Microsoft Windows XP Professional Service Pack 2 (Build 2600)\n"},
      {"xp_home", nt(5, 1, 2600, "Service Pack 1", kWs, kSuitePersonal | 0x0100), none,
       "Microsoft Windows XP Home Edition Service Pack 1 (Build 2600)\n"},
      {"build_keeps_low_16_bits", nt(5, 1, 0x05010000 | 2600, "", kWs, 0), none,
       "Microsoft Windows XP Professional  (Build 2600)\n"},
      {"2003_datacenter_before_enterprise",
       nt(5, 2, 3790, "Service Pack 1", kSrv, kSuiteDatacenter | kSuiteEnterprise), none,
       "Microsoft Windows Server 2003 family,Datacenter Edition Service Pack 1 (Build 3790)\n"},
      {"2003_enterprise", nt(5, 2, 3790, "", kDc, kSuiteEnterprise), none,
       "Microsoft Windows Server 2003 family,Enterprise Edition  (Build 3790)\n"},
      {"2003_web_is_blade_alone", nt(5, 2, 3790, "", kSrv, kSuiteBlade), none,
       "Microsoft Windows Server 2003 family,Web Edition  (Build 3790)\n"},
      {"2003_blade_with_more_is_standard", nt(5, 2, 3790, "", kSrv, kSuiteBlade | 0x0010), none,
       "Microsoft Windows Server 2003 family,Standard Edition  (Build 3790)\n"},
      {"2000_professional", nt(5, 0, 2195, "Service Pack 4", kWs, 0), none,
       "Microsoft Windows 2000 Professional Service Pack 4 (Build 2195)\n"},
      {"2000_datacenter", nt(5, 0, 2195, "Service Pack 4", kSrv, kSuiteDatacenter), none,
       "Microsoft Windows 2000 Datacenter Server Service Pack 4 (Build 2195)\n"},
      {"2000_advanced", nt(5, 0, 2195, "Service Pack 3", kDc, kSuiteEnterprise), none,
       "Microsoft Windows 2000 Advanced Server Service Pack 3 (Build 2195)\n"},
      {"2000_server", nt(5, 0, 2195, "Service Pack 3", kSrv, 0), none,
       "Microsoft Windows 2000 Server Service Pack 3 (Build 2195)\n"},
      {"nt4_workstation", nt(4, 0, 1381, "Service Pack 5", kWs, kSuitePersonal), none,
       "Microsoft Windows NT Workstation 4.0 Service Pack 5 (Build 1381)\n"},
      {"nt4_enterprise", nt(4, 0, 1381, "Service Pack 5", kSrv, kSuiteEnterprise), none,
       "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 5 (Build 1381)\n"},
      {"nt4_server", nt(4, 0, 1381, "Service Pack 4", kDc, 0), none,
       "Microsoft Windows NT Server 4.0 Service Pack 4 (Build 1381)\n"},
      {"nt4_sp6_with_hotfix_is_6a", nt(4, 0, 1381, "service pack 6", kWs, 0), sp6a,
       "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)\n"},
      {"nt4_sp6_without_hotfix", nt(4, 0, 1381, "Service Pack 6", kWs, 0), none,
       "Microsoft Windows NT Workstation 4.0 Service Pack 6 (Build 1381)\n"},
      {"nt4_basic_record_workstation", ntBasic(4, 0, 1381, "Service Pack 3"), registry("WinNT"),
       "Microsoft Windows NT Workstation 4.0 Service Pack 3 (Build 1381)\n"},
      {"nt4_basic_record_server", ntBasic(4, 0, 1381, "Service Pack 3"), registry("LANMANNT"),
       "Microsoft Windows NT Server 4.0 Service Pack 3 (Build 1381)\n"},
      {"nt4_basic_record_advanced", ntBasic(4, 0, 1381, ""), registry("ServerNT"),
       "Microsoft Windows NT Advanced Server 4.0  (Build 1381)\n"},
      {"nt_basic_record_unknown_type", ntBasic(3, 51, 1057, "Service Pack 5"), registry("Other"),
       "Microsoft Windows NT 3.51 Service Pack 5 (Build 1057)\n"},
      // Versions after 5.2 have no name of their own: only the edition and build are named.
      {"later_nt_is_unnamed", nt(6, 1, 7601, "Service Pack 1", kWs, 0), none,
       "Professional Service Pack 1 (Build 7601)\n"},
      {"95", win9x(0, ""), none, "Microsoft Windows 95 "},
      {"95_osr2_c", win9x(0, " C"), none, "Microsoft Windows 95 OSR2 "},
      {"95_osr2_b", win9x(0, " B"), none, "Microsoft Windows 95 OSR2 "},
      {"98", win9x(10, " "), none, "Microsoft Windows 98 "},
      {"98_se", win9x(10, " A "), none, "Microsoft Windows 98 SE "},
      {"millennium", win9x(90, ""), none, "Microsoft Windows Millennium Edition\n"},
  };
  // In the 9x cases, " B" or " C" marks 95 OSR2 and " A " marks 98 SE, while a blank or empty text
  // gives the plain name.
  for (const WindowsCase& c : cases)
    EXPECT_EQ(WindowsSystemReport(c.version, c.registry), c.report) << c.name;

  // Only the platform decides this report; the 3.10 version does not appear in it.
  WindowsVersionRecord win32s;
  win32s.platformId = kPlatformWin32s;
  win32s.majorVersion = 3;
  win32s.minorVersion = 10;
  EXPECT_EQ(WindowsSystemReport(win32s, none), "Microsoft Win32s\n");
}

// "0" is the failure report, returned here when the version query itself failed.
TEST(WindowsSystemReport, FailsWhenTheSystemCannotBeAsked) {
  WindowsVersionRecord refused;
  refused.obtained = false;
  EXPECT_EQ(WindowsSystemReport(refused, {}), "0");

  // Without the extended record the product type must come from the registry.
  const WindowsVersionRecord basic = ntBasic(4, 0, 1381, "Service Pack 3");
  // A basic record with no registry product type cannot be named, so the report fails.
  EXPECT_EQ(WindowsSystemReport(basic, {}), "0");
  // An 80-character product type fails, while 79 characters still give a report. Because 79 X's
  // match none of WinNT, LANMANNT or ServerNT, no edition word appears.
  WindowsRegistryFacts tooLong;
  tooLong.productType = std::string(80, 'X');
  EXPECT_EQ(WindowsSystemReport(basic, tooLong), "0");
  WindowsRegistryFacts longest;
  longest.productType = std::string(79, 'X');
  EXPECT_EQ(WindowsSystemReport(basic, longest),
            "Microsoft Windows NT 4.0 Service Pack 3 (Build 1381)\n");
}

// Comment and blank lines are skipped and PRETTY_NAME is used as given. It is followed by the
// kernel name, the release and "(Build <version>)", all on one line.
TEST(LinuxSystemReport, NamesTheSystemItsEditionAndKernelOnOneLine) {
  LinuxSystemFacts facts;
  facts.osRelease =
      "# made by the installer\n"
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
      "NAME=\"Debian GNU/Linux\"\n"
      "VERSION_ID=\"12\"\n"
      "\n"
      "ID=debian\n";
  facts.sysname = "Linux";
  facts.release = "6.1.0-18-amd64";
  facts.version = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
  EXPECT_EQ(LinuxSystemReport(facts),
            "Debian GNU/Linux 12 (bookworm) Linux 6.1.0-18-amd64 "
            "(Build #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01))\n");

  // Without PRETTY_NAME the name is built from NAME, VERSION and VARIANT in that order. Single
  // quotes and CRLF line ends are also accepted here.
  facts.osRelease =
      "NAME='Fedora Linux'\r\nVERSION=\"39 (Workstation Edition)\"\r\nVARIANT=Workstation\r\n";
  facts.version = "#1 SMP";
  EXPECT_EQ(
      LinuxSystemReport(facts),
      "Fedora Linux 39 (Workstation Edition) Workstation Linux 6.1.0-18-amd64 (Build #1 SMP)\n");

  // With no os-release text, the line starts at the kernel name.
  facts.osRelease.clear();
  EXPECT_EQ(LinuxSystemReport(facts), "Linux 6.1.0-18-amd64 (Build #1 SMP)\n");

  // Even with every field still set, a failed uname read gives the failure report "0".
  facts.unameRead = false;
  EXPECT_EQ(LinuxSystemReport(facts), "0");
}

// Double quotes take backslash escapes, and single quotes keep $ literally. Comment lines and
// lines with an empty key are dropped. An empty value and "" both give an empty string, and an
// unclosed double quote is kept as it stands, quote included.
TEST(LinuxSystemReport, ReadsOsReleaseQuotingAndEscapes) {
  auto values = ParseOsRelease(
      "A=plain\nB=\"with \\\"quotes\\\" and \\\\ slash\"\nC='single $quoted'\n#D=comment\n"
      "=novalue\nE=\nF=\"\"\nG=\"unclosed\n");
  EXPECT_EQ(values["A"], "plain");
  EXPECT_EQ(values["B"], "with \"quotes\" and \\ slash");
  EXPECT_EQ(values["C"], "single $quoted");
  EXPECT_EQ(values.count("#D"), 0u);
  EXPECT_EQ(values.count(""), 0u);
  EXPECT_EQ(values["E"], "");
  EXPECT_EQ(values["F"], "");
  EXPECT_EQ(values["G"], "\"unclosed");
}

// This runs on the real machine, so only the report's shape is checked: one line ending in a
// newline, naming Linux, with a build part.
TEST(LinuxSystemReport, ThisComputerIsDescribedOnOneLine) {
  const std::string report = DescribeThisSystem();
  ASSERT_NE(report, "0");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(report.find('\n'), report.size() - 1);
  EXPECT_NE(report.find("Linux"), std::string::npos);
  EXPECT_NE(report.find(" (Build "), std::string::npos);
}

// Each memory figure follows its label after a space and is right-aligned in seven columns: 524288
// gets one extra space and 1234 gets three.
TEST(HardwareInfo, ListsProcessorsAndMemoryInKilobytes) {
  HardwareFacts facts;
  facts.processors = 2;
  facts.processorType = "x86_64, Example CPU 3000";
  facts.totalKilobytes = 524288;  // 512 MB
  facts.availableKilobytes = 1234;
  const std::vector<std::string> expected = {
      "Hardware information:",         "",
      " Number of processors: 2",      " Processor type: x86_64, Example CPU 3000",
      " Total Memory  524288 Kbytes.", " Available Memory    1234 Kbytes.",
  };
  EXPECT_EQ(HardwareInfoLines(facts), expected);

  // At eight digits, 16318480 overflows the field and is printed whole after the single separator
  // space.
  facts.totalKilobytes = 16318480;  // wider than the field: nothing is cut
  EXPECT_EQ(HardwareInfoLines(facts)[4], " Total Memory 16318480 Kbytes.");
}

// Available memory comes from MemAvailable, or from MemFree when MemAvailable is absent. Parsing
// empty text resets the reused total to 0 instead of keeping the old value.
TEST(HardwareInfo, ReadsMemoryAndProcessorFromProcTexts) {
  HardwareFacts facts;
  ParseMemInfo(
      "MemTotal:         524288 kB\nMemFree:           10000 kB\n"
      "MemAvailable:     300000 kB\nBuffers:  5 kB\n",
      facts);
  EXPECT_EQ(facts.totalKilobytes, 524288u);
  EXPECT_EQ(facts.availableKilobytes, 300000u);
  ParseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n", facts);  // no MemAvailable
  EXPECT_EQ(facts.availableKilobytes, 1024u);
  ParseMemInfo("", facts);
  EXPECT_EQ(facts.totalKilobytes, 0u);

  // The processor type is the value after "model name", not after "model"; text without that key
  // gives "".
  EXPECT_EQ(ParseCpuModel("processor\t: 0\nvendor_id\t: Example\nmodel\t\t: 1\n"
                          "model name\t: Example CPU 3000 @ 2.0GHz\n"),
            "Example CPU 3000 @ 2.0GHz");
  EXPECT_EQ(ParseCpuModel("processor\t: 0\nBogoMIPS\t: 50.00\n"), "");
}

// The trailing newline is dropped, the failure report "0" becomes an error line, and empty input
// stays empty.
TEST(SystemReportLog, DropsTheFinalLineFeedOrNamesTheFailure) {
  EXPECT_EQ(SystemReportLogText("Microsoft Windows XP Professional  (Build 2600)\n"),
            "Microsoft Windows XP Professional  (Build 2600)");
  EXPECT_EQ(SystemReportLogText("0"), "Erroring getting info from Windows");
  EXPECT_EQ(SystemReportLogText(""), "");
}

}  // namespace
