// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "PortMap.h"

namespace fs = std::filesystem;

namespace {
// True when any line contains `part` as a substring, and false for an empty list, so notes can be
// checked by a fragment without their exact wording.
bool mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(PortMap, FileNamesExactlyItsPorts) {
  // The text mixes CRLF and LF endings and holds a comment, numbers 17 and 0, a name that is not
  // numeric, an empty device and a line without '='. Only COM1, COM2, COM3 and COM16 survive, so
  // ParsePortMap drops every rejected line without a word and keeps the text after '=' as it
  // stands, options included.
  PortMap map = ParsePortMap(
      "COM3=/dev/ttyUSB0\r\nCOM1=sim\nCOM2=sim:model=4,unit=1\n"
      "# comment\nCOM17=/dev/ttyS9\nCOM0=/dev/x\nCOMX=/dev/y\nCOM5=\nbogus\nCOM16=/dev/ttyS15");
  PortMap expected = {
      {1, "sim"}, {2, "sim:model=4,unit=1"}, {3, "/dev/ttyUSB0"}, {16, "/dev/ttyS15"}};
  EXPECT_EQ(map, expected);
}

TEST(PortMap, EntriesThatCannotBeHonouredAreNamed) {
  // The directory and plain file are created in the working directory so that their absolute paths
  // can be quoted in the expected problems of the last two rows.
  fs::create_directory("adir");
  std::ofstream("plainfile") << "x";
  const std::string dir = fs::absolute("adir").string();
  const std::string plain = fs::absolute("plainfile").string();
  struct Row {
    const char* what;
    std::string line;
    std::string said;  // a part of the problem line; empty: no problem
    // Whether the line still yields a port: the last three rows show that a missing path, a
    // directory or a plain file is reported yet mapped all the same.
    bool mapped;
  };
  const Row rows[] = {
      {"simulated port", "COM1=sim", "", true},
      {"simulated port with options", "COM1=sim:model=4", "", true},
      {"character device", "COM1=/dev/null", "", true},
      {"comment", "# COM1=/dev/null", "", false},
      {"another form", "bogus", "is not of the form COMn=device", false},
      {"no device", "COM1=", "is not of the form", false},
      {"not a COM name", "PORT1=/dev/null", "is not of the form", false},
      {"a lone CR inside the device", "COM1=/dev/null\rx", "is not of the form", false},
      {"number too high", "COM17=/dev/null", "COM17 is out of range (COM1 to COM16)", false},
      {"number zero", "COM0=/dev/null", "COM0 is out of range", false},
      {"missing path, kept for a later plug-in", "COM1=/dev/ttyUSB77",
       "/dev/ttyUSB77 does not exist", true},
      {"directory", "COM1=" + dir, dir + " is a directory", true},
      {"plain file", "COM1=" + plain, plain + " is not a character device", true},
  };
  for (const Row& row : rows) {
    const PortMapLoad load = LoadPortMapText(row.line + "\n");
    EXPECT_EQ(load.ports.size(), row.mapped ? 1u : 0u) << row.what;
    if (row.said.empty()) {
      EXPECT_TRUE(load.problems.empty()) << row.what << ": " << load.problems[0];
    } else {
      ASSERT_EQ(load.problems.size(), 1u) << row.what;
      // A problem begins with the file name, the line number and the whole line in double quotes,
      // then says what is wrong; both parts are checked separately.
      EXPECT_NE(load.problems[0].find("comports.ini line 1: \"" + row.line + "\""),
                std::string::npos)
          << load.problems[0];
      EXPECT_NE(load.problems[0].find(row.said), std::string::npos) << load.problems[0];
    }
  }
}

TEST(PortMap, LinesAreNumberedAndATwiceNamedPortKeepsTheLaterLine) {
  const PortMapLoad load = LoadPortMapText("COM1=sim\r\n\r\nCOM1=/dev/null\r\nCOM12=sim\r\n");
  EXPECT_EQ(load.ports, (PortMap{{1, "/dev/null"}, {12, "sim"}}));
  ASSERT_EQ(load.problems.size(), 1u);
  EXPECT_EQ(load.problems[0],
            "comports.ini line 3: \"COM1=/dev/null\": COM1 is named twice; this later line counts");
  // COM12 is mapped without a problem but earns a note; in the crowded numbering below, COM10 gets
  // the same note and COM9 does not.
  EXPECT_TRUE(mentions(load.notes, "COM12=sim: reachable from the port dialog only"));
}

TEST(PortMap, ADeviceNamedAgainIsNamedOnceAndLeftOut) {
  // The link in the working directory is a second path that resolves to the same device as
  // /dev/null.
  fs::create_symlink("/dev/null", "null-link");
  const std::string link = fs::absolute("null-link").string();
  struct Row {
    const char* what;
    std::string text;
    PortMap kept;
    std::string said;  // the problem line; empty: none
  };
  // Duplicates are found by device, not by spelling: a link counts as its target and a missing
  // path by its text. Naming a port again frees its old device, so in the fifth row COM1 moves to
  // /dev/zero and COM2 may take /dev/null. "sim" is never a duplicate.
  const Row rows[] = {
      {"the same path twice",
       "COM1=/dev/null\nCOM2=/dev/null\n",
       {{1, "/dev/null"}},
       "comports.ini line 2: \"COM2=/dev/null\": /dev/null is the device of COM1 already; this "
       "line is left out"},
      {"a link to a device already named",
       "COM3=/dev/null\nCOM1=" + link + "\n",
       {{3, "/dev/null"}},
       link + " is the device of COM3 already"},
      {"a path that does not exist yet, twice",
       "COM1=/dev/ttyUSB77\nCOM2=/dev/ttyUSB77\n",
       {{1, "/dev/ttyUSB77"}},
       "/dev/ttyUSB77 is the device of COM1 already"},
      {"a port named again for the device",
       "COM1=/dev/null\nCOM1=/dev/null\n",
       {{1, "/dev/null"}},
       "COM1 is named twice; this later line counts"},
      {"a device freed by naming its port again",
       "COM1=/dev/null\nCOM1=/dev/zero\nCOM2=/dev/null\n",
       {{1, "/dev/zero"}, {2, "/dev/null"}},
       "COM1 is named twice"},
      {"simulated radios are radios of their own",
       "COM1=sim\nCOM2=sim\n",
       {{1, "sim"}, {2, "sim"}},
       ""},
  };
  for (const Row& row : rows) {
    const PortMapLoad load = LoadPortMapText(row.text);
    EXPECT_EQ(load.ports, row.kept) << row.what;
    if (row.said.empty()) {
      EXPECT_TRUE(load.problems.empty()) << row.what;
      continue;
    }
    std::vector<std::string> named;
    // Missing-path problems are filtered out because the /dev/ttyUSB77 row also reports that the
    // path does not exist, and only the duplicate problem is being counted here.
    for (const std::string& p : load.problems)
      if (p.find("does not exist") == std::string::npos) named.push_back(p);
    ASSERT_EQ(named.size(), 1u) << row.what;
    EXPECT_NE(named[0].find(row.said), std::string::npos) << row.what << ": " << named[0];
  }
}

TEST(PortMap, ALongBrokenFileNamesTheFirstProblemsAndCountsTheRest) {
  std::string text = "COM2=sim\n";
  for (int i = 0; i < 10000; ++i) text += "COM1=sim\n";  // 9999 of them named twice
  // A junk line of 5004 characters adds one more problem, one that is not of the COMn=device form.
  text += "junk" + std::string(5000, 'x') + "\n";
  const PortMapLoad load = LoadPortMapText(text);
  EXPECT_EQ(load.ports, (PortMap{{1, "sim"}, {2, "sim"}}));
  // The 9999 repeats plus the junk line make 10000 problems: five are written out, and the sixth
  // counts the remaining 9995.
  ASSERT_EQ(load.problems.size(), 6u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(load.problems[i], "comports.ini line " + std::to_string(i + 3) +
                                    ": \"COM1=sim\": COM1 is named twice; this later line counts");
  EXPECT_EQ(load.problems[5], "and 9995 more lines of comports.ini that cannot be honoured");

  // A device path of over 5000 characters does not exist, which gives exactly one problem quoting
  // the line.
  const PortMapLoad longLine = LoadPortMapText("COM1=/dev/" + std::string(5000, 'y') + "\n");
  ASSERT_EQ(longLine.problems.size(), 1u);
  EXPECT_LT(longLine.problems[0].size(), 300u) << "a long line is quoted cut short";
  // The quotation is cut and ends in "..." just before its closing quote, which keeps the message
  // under 300 characters.
  EXPECT_NE(longLine.problems[0].find("yyy...\""), std::string::npos) << longLine.problems[0];
}

TEST(PortMap, AdaptersAreNumberedBeforeOnBoardPortsEachInNameOrder) {
  // ttyACM and ttyUSB names are numbered first and ttyAMA and ttyS names after them. Within a kind
  // the number in the name compares as a number, so ttyUSB2 comes before ttyUSB10.
  const PortMapLoad load = NumberSystemPorts({"/dev/ttyS1", "/dev/ttyUSB10", "/dev/ttyAMA0",
                                              "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB2"});
  const PortMap expected = {{1, "/dev/ttyACM0"}, {2, "/dev/ttyUSB2"}, {3, "/dev/ttyUSB10"},
                            {4, "/dev/ttyAMA0"}, {5, "/dev/ttyS0"},   {6, "/dev/ttyS1"}};
  EXPECT_EQ(load.ports, expected);
  // With six ports none reaches COM10, so no note is written.
  EXPECT_TRUE(load.notes.empty());
  EXPECT_TRUE(load.problems.empty());

  std::vector<std::string> many;
  // Twenty on-board ports are more than the sixteen COM numbers.
  for (int i = 0; i < 20; ++i) many.push_back("/dev/ttyS" + std::to_string(i));
  const PortMapLoad crowded = NumberSystemPorts(many);
  EXPECT_EQ(crowded.ports.size(), 16u);
  // ttyS0 to ttyS15 take COM1 to COM16; ttyS16 to ttyS19 get only a note each.
  EXPECT_EQ(crowded.ports.at(16), "/dev/ttyS15");
  EXPECT_TRUE(mentions(crowded.notes, "COM10=/dev/ttyS9: reachable from the port dialog only"));
  EXPECT_FALSE(mentions(crowded.notes, "COM9="));
  EXPECT_TRUE(mentions(crowded.notes, "/dev/ttyS19: no port number left"));
}

TEST(PortMap, AnUnreadableFileIsSaidAndTheSystemsPortsServeInstead) {
  // Counts calls to the system-port lister, to show that it is asked only when comports.ini cannot
  // serve.
  int asked = 0;
  auto system = [&asked] {
    ++asked;
    return std::vector<std::string>{"/dev/ttyS0"};
  };
  // No comports.ini exists yet, so the lister's single port becomes COM1 and no problem is raised.
  PortMapLoad load = LoadPortMap(system);
  EXPECT_EQ(load.ports, (PortMap{{1, "/dev/ttyS0"}})) << "without comports.ini";
  EXPECT_TRUE(load.problems.empty());

  const struct {
    std::function<void()> make;
    const char* why;
  } rows[] = {
      {[] { fs::create_directory("comports.ini"); }, "it is a directory"},
      // A pipe would hold the start-up until someone writes into it.
      {[] { ASSERT_EQ(mkfifo("comports.ini", 0600), 0); }, "it is not a regular file"},
      // A serial port in its place is not opened: that would raise its DTR.
      {[] { fs::create_symlink("/dev/null", "comports.ini"); }, "it is not a regular file"},
      // Sparse: 2 GB that are never read.
      {[] {
         std::ofstream("comports.ini") << "COM2=sim\n";
         // Truncating extends the file sparsely past the 1048576-byte limit without writing data;
         // its COM2=sim must not appear in the ports.
         ASSERT_EQ(truncate("comports.ini", 2'000'000'000), 0);
       },
       "it is larger than 1048576 bytes"},
  };
  for (const auto& row : rows) {
    // Each row makes comports.ini in a different unreadable form, and the file is removed at the
    // end of the pass so the next row can make it again.
    row.make();
    load = LoadPortMap(system);
    EXPECT_EQ(load.ports, (PortMap{{1, "/dev/ttyS0"}})) << row.why;
    ASSERT_EQ(load.problems.size(), 1u) << row.why;
    EXPECT_EQ(load.problems[0], std::string("comports.ini cannot be read (") + row.why +
                                    "): the system's serial ports are used instead");
    fs::remove("comports.ini");
  }

  std::ofstream("comports.ini") << "COM2=sim\n";
  asked = 0;
  load = LoadPortMap(system);
  EXPECT_EQ(load.ports, (PortMap{{2, "sim"}}));
  // A readable file replaces the system's ports entirely, so the lister is not called at all.
  EXPECT_EQ(asked, 0) << "with the file the system's ports are not looked for";
}

// Only upper-case "COM" followed by 1 to 16 without a leading zero is accepted; every other name
// gives 0, the same as a number out of range.
TEST(PortMap, PortNames) {
  EXPECT_EQ(PortNumberFromName("COM1"), 1);
  EXPECT_EQ(PortNumberFromName("COM16"), 16);
  EXPECT_EQ(PortNumberFromName("COM17"), 0);
  EXPECT_EQ(PortNumberFromName("COM01"), 0);
  EXPECT_EQ(PortNumberFromName("com1"), 0);
  EXPECT_EQ(PortNumberFromName("COM"), 0);
}
