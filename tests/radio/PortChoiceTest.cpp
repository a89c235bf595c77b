// SPDX-License-Identifier: Apache-2.0
// The manual port dialog's choices as a port name and Win32 line-setting codes.
#include <gtest/gtest.h>

#include "CommSettings.h"
#include "PortChoice.h"

// Box text that is a plain positive number becomes "COM" plus that number. A name already carrying
// "COM", an empty box or a negative number all give "COM0". The other settings are held fixed.
TEST(PortChoice, PortNamesFromTheBoxText) {
  const struct {
    const char *text;
    const char *port;
  } rows[] = {{"1", "COM1"},   {"9", "COM9"},    {"10", "COM10"}, {"12", "COM12"},
              {"16", "COM16"}, {"COM3", "COM0"}, {"", "COM0"},    {"-2", "COM0"}};
  for (const auto &r : rows)
    EXPECT_EQ(PortChoiceFrom(r.text, "9600", "8", 0, 0).port, r.port) << r.text;
}

// Parity items 0, 1 and 2 give NOPARITY, EVENPARITY and ODDPARITY, even coming before odd. Stop
// item 1 gives TWOSTOPBITS. Text that is not a number falls back to 9600 and 8 bits, while "9"
// bits passes through unchanged.
TEST(PortChoice, RateDataBitsParityAndStopBits) {
  const struct {
    const char *rate, *bits;
    int parityItem, stopItem;
    uint32_t expectedRate;
    uint8_t expectedBits, parity, stopBits;
  } rows[] = {
      {"19200", "7", 0, 0, 19200, 7, NOPARITY, ONESTOPBIT},
      {"14400", "8", 1, 1, 14400, 8, EVENPARITY, TWOSTOPBITS},
      {"115200", "9", 2, 0, 115200, 9, ODDPARITY, ONESTOPBIT},
      {"fast", "many", 0, 0, 9600, 8, NOPARITY, ONESTOPBIT},
  };
  for (const auto &r : rows) {
    const PortChoice c = PortChoiceFrom("1", r.rate, r.bits, r.parityItem, r.stopItem);
    EXPECT_EQ(c.rate, r.expectedRate) << r.rate;
    EXPECT_EQ(c.dataBits, r.expectedBits) << r.bits;
    EXPECT_EQ(c.parity, r.parity) << r.parityItem;
    EXPECT_EQ(c.stopBits, r.stopBits) << r.stopItem;
  }
}
