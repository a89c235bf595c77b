// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kernel's protected-symlinks rule, applied by the program itself so that it holds where
// the system does not enforce it: in a world-writable folder with the sticky bit (/tmp), a
// link is followed only when the user or the folder's owner owns it, and never when it leads
// nowhere. Anyone could have planted any other link there to make the program write through it.
#include <string>

// The file writes to `path` go to: `path` with its links followed one by one, in every
// component (a folder of the path may be a link too), each judged by the folder it lies in.
// Returns why a link must not be followed (naming it), empty when every link may be; `target`
// (free of links as it stands now) is set only then.
std::string FollowOwnLinks(std::string path, std::string& target);
