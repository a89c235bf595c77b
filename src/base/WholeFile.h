// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading the small files the program keeps (comports.ini, settings files, init.ini,
// qlwizard.dat) whole.
#include <cstddef>
#include <string>

enum class FileRead { Ok, Missing, Unreadable, TooLarge };

// Reads the whole file. Unreadable: the file exists but could not be opened or read whole
// (fewer bytes than its size, not a regular file). TooLarge: it holds more than maxSize bytes,
// which no file of its kind does; it is refused from its size alone, without reading it, so a
// huge file costs neither time nor memory. A path that is no regular file (a serial port, a
// pipe, a directory) is refused before it is opened: opening a serial port raises its DTR,
// which resets a radio on it.
FileRead ReadWholeFile(const std::string& path, std::string& text, std::size_t maxSize);
