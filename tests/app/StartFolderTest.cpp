// SPDX-License-Identifier: Apache-2.0
// Where a start works: the current directory, or ~/QLWizard when the menu started the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartFolder.h"
#include "TestDirectory.h"

namespace fs = std::filesystem;

// Only the exact flag "1" counts as a menu start; null, "", "0" and "yes" give an empty folder.
// The home must be set, non-empty and absolute. Slashes and "." are normalised, so "/home/ann/"
// and "/home//ann/." both give "/home/ann/QLWizard", and "/" gives "/QLWizard".
TEST(MenuStartFolder, OnlyAMenuStartWithAnAbsoluteHomeMovesTheProgram) {
  struct Case {
    const char* menuStart;
    const char* home;
    std::string folder;
  };
  for (const Case& c :
       {Case{nullptr, "/home/ann", ""}, Case{"", "/home/ann", ""}, Case{"0", "/home/ann", ""},
        Case{"yes", "/home/ann", ""}, Case{"1", "/home/ann", "/home/ann/QLWizard"},
        Case{"1", "/home/ann/", "/home/ann/QLWizard"},
        Case{"1", "/home//ann/.", "/home/ann/QLWizard"}, Case{"1", "/", "/QLWizard"},
        Case{"1", nullptr, ""}, Case{"1", "", ""}, Case{"1", "home/ann", ""}}) {
    // On failure the case is named, with "(unset)" printed for a null pointer, because streaming a
    // null char* is undefined.
    EXPECT_EQ(MenuStartFolder(c.menuStart, c.home), c.folder)
        << (c.menuStart ? c.menuStart : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The current directory is passed as home, so the QLWizard folder is made inside the test's own
// directory.
TEST(EnterFolder, MakesTheFolderOnFirstUseAndKeepsItsFilesLater) {
  const fs::path home = fs::current_path();
  const std::string folder = MenuStartFolder("1", home.c_str());

  EXPECT_EQ(EnterFolder(folder), "");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  // This file must still be there after the second entry, which shows that entering an existing
  // folder neither recreates it nor empties it.
  writeRaw("init.ini", "AutoDetect=0\r\n");

  // Going back home first means the second EnterFolder really has to change directory.
  fs::current_path(home);
  EXPECT_EQ(EnterFolder(folder), "");
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  EXPECT_EQ(readRaw("init.ini"), "AutoDetect=0\r\n");
}

// There are two failures: a plain file already sits at the folder's path, and the folder's parent
// does not exist. The result must be "<path>: " followed by a non-empty reason, and the current
// directory must not move.
TEST(EnterFolder, SaysWhyWhenTheFolderCannotBeUsedAndStaysWhereItWas) {
  const fs::path home = fs::current_path();
  writeRaw("QLWizard", "a file, not a folder");
  for (const fs::path& folder : {home / "QLWizard", home / "missing" / "QLWizard"}) {
    const std::string problem = EnterFolder(folder.string());
    EXPECT_TRUE(problem.starts_with(folder.string() + ": ")) << problem;
    EXPECT_GT(problem.size(), folder.string().size() + 2) << "the reason is given";
    EXPECT_EQ(fs::current_path(), home);
  }
  // Neither failure may overwrite the blocking file or create the missing parent.
  EXPECT_EQ(readRaw("QLWizard"), "a file, not a folder");
  EXPECT_FALSE(fs::exists(home / "missing"));
}
