// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "PseudoTerminal.h"
#include "TestDirectory.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace {
const std::string kBytes("A=1\r\n\0\xff\r\nB=2", 11);
}  // namespace

TEST(ReadWholeFile, ReadsEveryByte) {
  writeRaw("f.ini", kBytes);
  std::string text;
  ASSERT_EQ(ReadWholeFile("f.ini", text, kBytes.size()), FileRead::Ok);
  EXPECT_EQ(text, kBytes);
}

TEST(ReadWholeFile, TellsMissingFromUnreadable) {
  std::string text = "unchanged";
  EXPECT_EQ(ReadWholeFile("none.ini", text, 100), FileRead::Missing);
  fs::create_directory("dir.ini");
  EXPECT_EQ(ReadWholeFile("dir.ini", text, 100), FileRead::Unreadable);
  // A pipe would leave a reader waiting for a writer that never comes.
  ASSERT_EQ(mkfifo("pipe.ini", 0600), 0);
  EXPECT_EQ(ReadWholeFile("pipe.ini", text, 100), FileRead::Unreadable);
  EXPECT_EQ(text, "unchanged");
}

TEST(ReadWholeFile, AFileOverTheBoundIsRefusedFromItsSizeAlone) {
  // Sparse: 2 GB that take no disk space, and no memory unless they are read.
  writeRaw("huge.cfg", "0,");
  ASSERT_EQ(truncate("huge.cfg", 2'000'000'000), 0);
  std::string text = "unchanged";
  EXPECT_EQ(ReadWholeFile("huge.cfg", text, 1 << 20), FileRead::TooLarge);
  EXPECT_EQ(text, "unchanged");

  writeRaw("edge.cfg", std::string(64, 'x'));
  EXPECT_EQ(ReadWholeFile("edge.cfg", text, 64), FileRead::Ok) << "the bound itself is allowed";
  EXPECT_EQ(ReadWholeFile("edge.cfg", text, 63), FileRead::TooLarge);
}

// A serial port named where a file is expected is never opened: opening it would raise DTR and
// reset the radio on it. A pseudo-terminal stands in for the port; the kernel reports every
// opening of its device node.
TEST(ReadWholeFile, ADeviceNodeIsRefusedWithoutBeingOpened) {
  const WatchedPseudoTerminal port;
  ASSERT_TRUE(port.ready());
  const std::string& device = port.device();
  fs::create_symlink(device, "unit.cfg");

  std::string text = "unchanged";
  for (const std::string& path : {device, std::string("unit.cfg")})
    EXPECT_EQ(ReadWholeFile(path, text, 100), FileRead::Unreadable) << path;
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(port.opened()) << "the device was opened";
}
