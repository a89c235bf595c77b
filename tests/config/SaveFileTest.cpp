// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "SaveFile.h"
#include "TestDirectory.h"

namespace fs = std::filesystem;

namespace {
// The names in the current folder: no temporary file may be left beside the target.
std::vector<std::string> filesHere() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned permissions(const char* path) {
  struct stat st {};
  EXPECT_EQ(stat(path, &st), 0) << path;
  return st.st_mode & 07777;
}

const std::string kBytes("A=1\r\n\0\xff\r\nB=2", 11);
}  // namespace

TEST(ReplaceFile, CreatesAndReplacesWithExactBytes) {
  ASSERT_TRUE(ReplaceFile("f.ini", kBytes));
  EXPECT_EQ(readRaw("f.ini"), kBytes);
  ASSERT_TRUE(ReplaceFile("f.ini", "short"));
  EXPECT_EQ(readRaw("f.ini"), "short");
  EXPECT_EQ(filesHere(), std::vector<std::string>{"f.ini"});
}

TEST(ReplaceFile, KeepsThePermissionsOfTheReplacedFile) {
  for (unsigned mode : {0640u, 0600u, 0664u}) {
    writeRaw("f.ini", "old");
    ASSERT_EQ(chmod("f.ini", mode), 0);
    ASSERT_TRUE(ReplaceFile("f.ini", "new"));
    EXPECT_EQ(permissions("f.ini"), mode);
  }
}

TEST(ReplaceFile, FailureLeavesTheTargetAndNoTemporaryFile) {
  // The rename cannot happen: the target is a directory.
  fs::create_directory("d.ini");
  EXPECT_FALSE(ReplaceFile("d.ini", "new"));
  EXPECT_TRUE(fs::is_directory("d.ini"));
  // The folder does not exist.
  EXPECT_FALSE(ReplaceFile("no/such/f.ini", "new"));
  EXPECT_EQ(filesHere(), std::vector<std::string>{"d.ini"});
}

TEST(ReplaceFile, ALinkPlantedAtAGuessableTemporaryNameIsNotFollowed) {
  // Another user's file, and a link to it where a writer with a fixed temporary name would
  // write first.
  writeRaw("victim", "precious");
  ASSERT_EQ(chmod("victim", 0600), 0);
  writeRaw("f.cfg", "old");
  ASSERT_EQ(symlink("victim", "f.cfg.new"), 0);
  ASSERT_TRUE(ReplaceFile("f.cfg", "0,1,"));
  EXPECT_EQ(readRaw("f.cfg"), "0,1,");
  EXPECT_FALSE(fs::is_symlink("f.cfg"));
  EXPECT_EQ(readRaw("victim"), "precious");
  EXPECT_EQ(permissions("victim"), 0600u);
  EXPECT_TRUE(fs::is_symlink("f.cfg.new")) << "left as it was";
  EXPECT_EQ(filesHere(), (std::vector<std::string>{"f.cfg", "f.cfg.new", "victim"}));
}

TEST(ReplaceFile, SavingOverALinkWritesTheFileItPointsToAndKeepsTheLink) {
  fs::create_directory("real");
  writeRaw("real/radio.cfg", "old");
  ASSERT_EQ(chmod("real/radio.cfg", 0640), 0);
  ASSERT_EQ(symlink("real/radio.cfg", "radio.cfg"), 0);
  ASSERT_EQ(symlink("real/new.cfg", "dangling.cfg"), 0);  // a link to a file not made yet

  ASSERT_TRUE(ReplaceFile("radio.cfg", "0,1,"));
  ASSERT_TRUE(ReplaceFile("dangling.cfg", "2,3,"));
  EXPECT_TRUE(fs::is_symlink("radio.cfg"));
  EXPECT_EQ(fs::read_symlink("radio.cfg"), "real/radio.cfg");
  EXPECT_EQ(readRaw("real/radio.cfg"), "0,1,");
  EXPECT_EQ(permissions("real/radio.cfg"), 0640u);
  EXPECT_TRUE(fs::is_symlink("dangling.cfg"));
  EXPECT_EQ(readRaw("real/new.cfg"), "2,3,");
  std::vector<std::string> inReal;
  for (const auto& entry : fs::directory_iterator("real"))
    inReal.push_back(entry.path().filename());
  std::sort(inReal.begin(), inReal.end());
  EXPECT_EQ(inReal, (std::vector<std::string>{"new.cfg", "radio.cfg"})) << "no temporary file";
}

// In a folder anyone may write to and only owners may clean (/tmp), another user can plant a
// link where the program is told to save. Such a link is followed only as the kernel follows
// links there: when it is the user's own or the folder owner's, and to a file that exists.
TEST(ReplaceFile, LinksInASharedFolderAreFollowedOnlyAsTheKernelWould) {
  const uid_t nobody = 65534;
  struct Row {
    const char* what;
    bool linked;      // the name is a link to "owned/target.cfg"
    bool dangling;    // ... whose target does not exist
    bool linkNobody;  // the link belongs to another user
    bool dirNobody;   // the shared folder belongs to that user too
    bool written;
  };
  const Row rows[] = {
      {"plain file", false, false, false, false, true},
      {"own link", true, false, false, false, true},
      {"own dangling link", true, true, false, false, false},
      // Last: without root they are skipped, and a skip ends the test.
      {"another user's link", true, false, true, false, false},
      {"the folder owner's link", true, false, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if ((row.linkNobody || row.dirNobody) && geteuid() != 0) {
      GTEST_SKIP() << "a link of another user needs root to be made (" << row.what << ")";
    }
    fs::remove_all("shared");
    fs::remove_all("owned");
    fs::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    fs::create_directory("owned");
    if (!row.dangling) {
      writeRaw("owned/target.cfg", "precious");
      ASSERT_EQ(chmod("owned/target.cfg", 0640), 0);
    }
    const std::string name = "shared/unit.cfg";
    if (row.linked) {
      ASSERT_EQ(symlink(fs::absolute("owned/target.cfg").c_str(), name.c_str()), 0);
      if (row.linkNobody) {
        ASSERT_EQ(lchown(name.c_str(), nobody, nobody), 0);
      }
    } else {
      writeRaw(name, "old");
      ASSERT_EQ(chmod(name.c_str(), 0640), 0);
    }
    if (row.dirNobody) {
      ASSERT_EQ(chown("shared", nobody, nobody), 0);
    }

    std::string refusal;
    EXPECT_EQ(ReplaceFile(name, "0,1,", &refusal), row.written);
    const char* target = row.linked ? "owned/target.cfg" : "shared/unit.cfg";
    if (row.written) {
      EXPECT_TRUE(refusal.empty()) << refusal;
      EXPECT_EQ(readRaw(target), "0,1,");
      EXPECT_EQ(permissions(target), 0640u) << "the replaced file keeps its permissions";
      EXPECT_EQ(fs::is_symlink(name), row.linked) << "the link stays a link";
    } else {
      EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
      EXPECT_EQ(fs::exists(target), !row.dangling) << "no file is made where a link points";
      if (!row.dangling) {
        EXPECT_EQ(readRaw(target), "precious");
      }
      EXPECT_TRUE(fs::is_symlink(name));
    }
  }
}

// A folder of the path can be a link planted in a shared folder too (read -o /tmp/units/ with
// another user's /tmp/units): it is judged as a link at the name is.
TEST(ReplaceFile, AFolderLinkInASharedFolderIsJudgedAsTheKernelWould) {
  const uid_t nobody = 65534;
  const struct Row {
    const char* what;
    uid_t owner;  // of the link "shared/units" to the folder "owned"
    bool written;
  } rows[] = {
      {"own folder link", geteuid(), true},
      {"another user's folder link", nobody, false},  // last: it needs root
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.owner != geteuid() && geteuid() != 0)
      GTEST_SKIP() << "a link of another user needs root to be made (" << row.what << ")";
    fs::remove_all("shared");
    fs::remove_all("owned");
    fs::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    fs::create_directory("owned");
    ASSERT_EQ(symlink(fs::absolute("owned").c_str(), "shared/units"), 0);
    if (row.owner != geteuid()) {
      ASSERT_EQ(lchown("shared/units", row.owner, row.owner), 0);
    }
    std::string refusal;
    EXPECT_EQ(ReplaceFile("shared/units/123456.cfg", "0,1,", &refusal), row.written);
    EXPECT_EQ(fs::exists("owned/123456.cfg"), row.written);
    if (!row.written) {
      EXPECT_NE(refusal.find("shared/units"), std::string::npos) << refusal;
    }
  }
}
