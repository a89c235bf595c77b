// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rate and stop bits of a pseudo-terminal's slave side, read through the master (the
// termios2 interface, so rates such as 14400 read right). Kept apart because the kernel's
// termios2 header cannot be included together with <termios.h>.
#include <cstdint>

struct PtyLine {
  uint32_t rate = 0;
  bool twoStopBits = false;
};

bool ReadPtyLine(int fd, PtyLine& line);
// Sets any rate on a terminal (raw 8-N-1 with `twoStopBits`); used to drive the slave in tests.
bool SetPtyLine(int fd, const PtyLine& line);
