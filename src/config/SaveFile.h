// SPDX-License-Identifier: Apache-2.0
#pragma once
// Crash-safe rewriting of the small files the program keeps (settings files, init.ini,
// qlwizard.dat).
#include <string>
#include <string_view>

// Replaces the file's content with text. The bytes go to a temporary file of a unique name,
// created anew beside the file (so nothing planted under a guessable name is followed), are
// flushed to the disk and renamed over the old file; the folder is flushed after the rename.
// A crash or a full disk leaves either the old file or the new one, never a half-written one.
// A replaced file keeps its permissions; a symbolic link keeps pointing where it did, and the
// file it points to is the one replaced. In a folder everyone may write to and only owners may
// delete from (/tmp), a link is followed only when it belongs to the user or to the folder's
// owner, and only to a file that exists, as the kernel's protected-symlinks rule follows them:
// another user's link there must not make the program replace a file of its choosing; that
// holds for every folder of the path, and a link planted at the name after that check is
// replaced, never followed. Returns
// false (the old file untouched) on failure; `refusal` then says why, when a link was refused.
bool ReplaceFile(const std::string& path, std::string_view text, std::string* refusal = nullptr);
