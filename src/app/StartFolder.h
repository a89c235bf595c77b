// SPDX-License-Identifier: Apache-2.0
#pragma once
// The folder the program keeps init.ini, qlwizard.dat and logfile.dat in: the current directory,
// as always. A desktop menu starts programs in the home folder, so the menu's entry sets
// kMenuStartVariable to "1" for that start, and the program then works in ~/QLWizard (made on
// first use) instead. No command-line argument is involved: an ordinary start is unchanged.
#include <string>

inline constexpr char kMenuStartVariable[] = "QLWIZARD_MENU_START";
inline constexpr char kMenuFolderName[] = "QLWizard";

// The folder a start should change to: <home>/QLWizard when menuStart is "1" and home is an
// absolute path; otherwise empty, to stay in the current directory. Either may be null (unset).
std::string MenuStartFolder(const char* menuStart, const char* home);

// Makes folder when it is missing (its parent must exist) and makes it the current directory.
// Empty on success; otherwise why not, and the current directory is left as it was.
std::string EnterFolder(const std::string& folder);
