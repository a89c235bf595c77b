// SPDX-License-Identifier: Apache-2.0
#include "PtyLine.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool ReadPtyLine(int fd, PtyLine& line) {
  termios2 t{};
  // The output speed is taken as the line's rate.
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  line.rate = t.c_ospeed;
  line.twoStopBits = (t.c_cflag & CSTOPB) != 0;
  return true;
}

bool SetPtyLine(int fd, const PtyLine& line) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  // Clears all input, output and local processing so the line is raw.
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag &= ~(CBAUD | CSIZE | PARENB | CSTOPB);
  // BOTHER makes the kernel take the rate from c_ispeed and c_ospeed as given.
  t.c_cflag |= BOTHER | CS8 | CREAD | CLOCAL | (line.twoStopBits ? CSTOPB : 0);
  t.c_ispeed = t.c_ospeed = line.rate;
  // VMIN and VTIME of zero make a read return at once with whatever is waiting.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return ioctl(fd, TCSETS2, &t) == 0;
}
