#pragma once
// Whole-file reading and crash-safe rewriting of the small text files the program keeps.
#include <string>
#include <string_view>

enum class FileRead { Ok, Missing, Unreadable };

// Reads the whole file. Unreadable: the file exists but could not be opened or read whole
// (fewer bytes than its size, not a regular file).
FileRead ReadWholeFile(const std::string& path, std::string& text);

// Replaces the file's content with text: the bytes go to a temporary file beside it, are flushed
// to the disk, and the temporary file is renamed over the old one, so a crash or a full disk
// leaves either the old file or the new one, never an empty or half-written one; the folder is
// flushed after the rename. A temporary file a crash left behind goes with the next write.
// A replaced file keeps its permissions. Returns false (the old file untouched) on failure.
bool ReplaceFile(const std::string& path, std::string_view text);
