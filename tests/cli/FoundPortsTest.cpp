// SPDX-License-Identifier: Apache-2.0
// Where the tool last found a radio on each port, as lastfound.ini keeps it.
#include <gtest/gtest.h>

#include "FoundPorts.h"

// Every memory comes back as it was written; a line that does not read as one (a file edited
// by hand, or cut short) is left out rather than starting a scan at a rate nobody found.
TEST(FoundPortsTest, WhatIsWrittenReadsBackAndAnythingElseIsLeftOut) {
  const FoundPorts ports = {{"COM1", {38400, 8, 2}}, {"COM12", {9600, 7, 1}}};
  EXPECT_EQ(ParseFoundPorts(FoundPortsText(ports)), ports);
  const struct Row {
    const char* what;
    const char* line;
  } bad[] = {
      {"no rate", "COM1=,8,0"},           {"rate 0", "COM1=0,8,0"},
      {"six data bits", "COM1=9600,6,0"}, {"parity 9", "COM1=9600,8,9"},
      {"not a port", "TTY1=9600,8,0"},    {"a value missing", "COM1=9600,8"},
      {"cut short", "COM1=96"},
  };
  for (const Row& row : bad) EXPECT_TRUE(ParseFoundPorts(row.line).empty()) << row.what;
  EXPECT_EQ(ParseFoundPorts("com3 = 19200, 8, 0\r\nCOM1=,8,0\n"),
            (FoundPorts{{"COM3", {19200, 8, 0}}}));
}
