/*
 * Tests how whole files are read and replaced: `ReadWholeFile` must return every byte unchanged
 * and tell a missing path from one it cannot read. `ReplaceFile` goes through a temporary file
 * named with a `.new` suffix and renames it over the target. The tests check that it keeps the
 * target's permissions, leaves the old file intact on failure, and never leaves the temporary
 * behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "WholeFile.h"

namespace fs = std::filesystem;

#include "TestDirectory.h"

namespace {

// Only the file itself: no temporary file left beside it.
std::vector<std::string> filesHere() {
  std::vector<std::string> names;
  // Lists the current directory, so it assumes the test runs in a directory holding only what the
  // test made; sorting makes the comparison independent of listing order.
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The explicit length keeps the embedded NUL and the bytes after it, which a C-string constructor
// would cut off.
const std::string kBytes("A=1\r\n\0\xff\r\nB=2", 11);
}  // namespace

TEST(ReadWholeFile, ReadsEveryByte) {
  writeRaw("f.ini", kBytes);
  std::string text;
  ASSERT_EQ(ReadWholeFile("f.ini", text), FileRead::Ok);
  EXPECT_EQ(text, kBytes);
}

TEST(ReadWholeFile, TellsMissingFromUnreadable) {
  std::string text = "unchanged";
  EXPECT_EQ(ReadWholeFile("none.ini", text), FileRead::Missing);
  fs::create_directory("dir.ini");
  // A directory exists but cannot be read as a file, so it gives Unreadable rather than Missing,
  // and `text` keeps its old value.
  EXPECT_EQ(ReadWholeFile("dir.ini", text), FileRead::Unreadable);
  EXPECT_EQ(text, "unchanged");
}

TEST(ReplaceFile, CreatesAndReplacesWithExactBytes) {
  ASSERT_TRUE(ReplaceFile("f.ini", kBytes));
  EXPECT_EQ(readRaw("f.ini"), kBytes);
  ASSERT_TRUE(ReplaceFile("f.ini", "short"));
  EXPECT_EQ(readRaw("f.ini"), "short");
  EXPECT_EQ(filesHere(), std::vector<std::string>{"f.ini"});
}

TEST(ReplaceFile, KeepsThePermissionsOfTheReplacedFile) {
  writeRaw("f.ini", "old");
  ASSERT_EQ(chmod("f.ini", 0640), 0);
  ASSERT_TRUE(ReplaceFile("f.ini", "new"));
  struct stat st {};
  ASSERT_EQ(stat("f.ini", &st), 0);
  // Masking with 0777 drops the file-type bits, leaving only the permission bits to compare.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplaceFile, FailureLeavesTheOldFileWhole) {
  writeRaw("f.ini", kBytes);
  // The temporary file cannot be created: a directory holds its name.
  const std::string temporary = "f.ini.new";
  fs::create_directory(temporary);
  EXPECT_FALSE(ReplaceFile("f.ini", "new"));
  EXPECT_EQ(readRaw("f.ini"), kBytes);
  fs::remove(temporary);

  // The rename cannot happen: the target is a directory. No temporary file stays behind.
  fs::create_directory("d.ini");
  EXPECT_FALSE(ReplaceFile("d.ini", "new"));
  EXPECT_TRUE(fs::is_directory("d.ini"));
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"d.ini", "f.ini"}));
}

TEST(ReplaceFile, ATemporaryFileLeftByACrashGoesWithTheNextWrite) {
  writeRaw("f.cfg", "old");
  // The stale `.new` must be overwritten, not block the write.
  writeRaw("f.cfg.new", "half-writ");  // a crash before the rename
  EXPECT_EQ(readRaw("f.cfg"), "old");
  ASSERT_TRUE(ReplaceFile("f.cfg", "0,1,"));
  EXPECT_EQ(readRaw("f.cfg"), "0,1,");
  EXPECT_EQ(filesHere(), std::vector<std::string>{"f.cfg"});
}
