// SPDX-License-Identifier: Apache-2.0
// qlwizard-cli through its binary under faults of the files and the system around it: a device
// named as an input file, a link planted where it is told to save, a radio holding a value the
// tool's ranges do not know, no thread to be had.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

#include "CliProcess.h"
#include "PseudoTerminal.h"
#include "TestDirectory.h"

namespace fs = std::filesystem;

namespace {
struct CliFilesSlow : CliOnVirtualTime {};
}  // namespace

// `apply /dev/ttyUSB0` by mistake: the port is never opened (that would raise DTR and reset the
// radio on it); the file is refused before any radio is looked for.
TEST(CliFiles, ADeviceGivenAsTheSettingsFileIsRefusedWithoutOpeningIt) {
  const WatchedPseudoTerminal port;
  ASSERT_TRUE(port.ready());
  const std::string& device = port.device();
  WritePortMap("COM1=sim\n");
  for (const char* command : {"apply", "diff"}) {
    const CliRun run = RunCli({command, QString::fromStdString(device), "--port", "COM1"});
    EXPECT_EQ(run.code, 65) << command << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cannot be read")) << run.err.toStdString();
  }
  EXPECT_FALSE(port.opened()) << "the device was opened";
}

// read -o into a shared folder (/tmp) where another user planted a link to a file of theirs:
// nothing is written, and the tool says why.
TEST_F(CliFilesSlow, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to be made";
  fs::create_directory("shared");
  ASSERT_EQ(chmod("shared", 01777), 0);
  writeRaw("theirs.cfg", "precious");
  ASSERT_EQ(chmod("theirs.cfg", 0640), 0);
  ASSERT_EQ(symlink(fs::absolute("theirs.cfg").c_str(), "shared/unit.cfg"), 0);
  ASSERT_EQ(lchown("shared/unit.cfg", 65534, 65534), 0);
  WritePortMap("COM1=sim\n");
  const CliRun run = RunCli({"read", "--port", "COM1", "-o", "shared/unit.cfg"});
  EXPECT_NE(run.code, 0);
  EXPECT_TRUE(
      run.err.contains("shared/unit.cfg is a link in a shared folder that belongs to "
                       "another user"))
      << run.err.toStdString();
  EXPECT_EQ(readRaw("theirs.cfg"), "precious");
  EXPECT_TRUE(fs::is_symlink("shared/unit.cfg"));

  // The user's own link there is followed, as before.
  ASSERT_EQ(lchown("shared/unit.cfg", 0, 0), 0);
  const CliRun own = RunCli({"read", "--port", "COM1", "-o", "shared/unit.cfg"});
  EXPECT_EQ(own.code, 0) << own.err.toStdString();
  EXPECT_NE(readRaw("theirs.cfg"), "precious");
  EXPECT_EQ(fs::status("theirs.cfg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A radio holding a transmit delay of 0A (the tool's range is 0 to 9): its own file shows no
// difference, and an apply of something else never writes it back.
TEST_F(CliFilesSlow, ARadioValueBeyondTheToolsRangeIsNeverProposed) {
  WritePortMap("COM1=sim:stored=pt0A\n");
  const CliRun read = RunCli({"read", "--port", "COM1", "-o", "unit.cfg", "--json"});
  ASSERT_EQ(read.code, 0) << read.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(read.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(ParameterValue(radios[0], "transmit_delay"), 10);
  const std::string text = readRaw("unit.cfg");
  EXPECT_EQ(WithValue(text, kTransmitDelayPlace, 10), text) << "the file holds the radio's 10";

  const CliRun diff = RunCli({"diff", "unit.cfg", "--port", "COM1"});
  EXPECT_EQ(diff.code, 0) << diff.out.toStdString() << diff.err.toStdString();
  const CliRun apply =
      RunCli({"apply", "unit.cfg", "--port", "COM1", "--set", "power=0", "--json"});
  EXPECT_EQ(apply.code, 0) << apply.err.toStdString();
  const std::vector<QJsonObject> applied = JsonLines(apply.out);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(Strings(applied[0]["written"]), QStringList{"power"});
}

// A system out of threads (here: every thread would need more stack than the address space
// allows): the tool says so and ends with 71 instead of waiting for a thread that never runs.
TEST(CliSystem, NoThreadToBeHadEndsWith71) {
  WritePortMap("COM1=sim\n");
  const QStringList noThreads = {
      "-c", "ulimit -s 4000000 && ulimit -v 3000000 && exec \"$0\" \"$@\"", CLI_PATH};
  const CliRun run = RunCli({"find", "--port", "COM1", "--json"}, "/bin/sh", noThreads);
  EXPECT_EQ(run.code, 71) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Thread Creation Failed")) << run.err.toStdString();
  const std::vector<QJsonObject> radios = JsonLines(run.out);
  ASSERT_EQ(radios.size(), 1u);
  EXPECT_EQ(radios[0]["code"].toInt(), 71);
}
