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
// file it points to is the one replaced. Returns false (the old file untouched) on failure.
bool ReplaceFile(const std::string& path, std::string_view text);
