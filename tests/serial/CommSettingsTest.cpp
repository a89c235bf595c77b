// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "CommSettings.h"

// DefaultCommSettings gives 9600 baud, 8 data bits, no parity, one stop bit and the flags word
// 0x1057. 9600 is 0x2580, stored low byte first as 0x80 0x25, and the fields total 28 bytes.
TEST(CommSettings, DefaultsSerialiseToTheWin32Layout) {
  CommSettingsRecord dcb;
  DefaultCommSettings(dcb);
  const CommSettingsBytes b = SerialiseCommSettings(dcb);
  const CommSettingsBytes expected = {28, 0, 0, 0,           // DCBlength
                                      0x80, 0x25, 0, 0,      // 9600
                                      0x57, 0x10, 0, 0,      // fBinary fParity fOutxCtsFlow,
                                                             // DTR enable, fDsrSensitivity,
                                                             // RTS enable
                                      0, 0, 0, 0, 0, 0,      // wReserved XonLim XoffLim
                                      8, 0, 0,               // 8 data bits, no parity, 1 stop
                                      0, 0, 0, 0, 0, 0, 0};  // chars and wReserved1
  EXPECT_EQ(b, expected);
}

// Gives each of the 28 bytes a distinct value, so a field that is dropped, widened or shifted
// would show. Byte 1 is 0xA5 ^ 37 = 0x80, and once i * 37 passes 255 the cast keeps only its low
// byte.
TEST(CommSettings, EveryFieldRoundTrips) {
  CommSettingsBytes b;
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xA5 ^ (i * 37));
  EXPECT_EQ(SerialiseCommSettings(ParseCommSettings(b)), b);
}

// Each row sets one field of an otherwise default record and reads back the flags word. A field at
// the wrong bit position or width therefore fails on its own row, and fDtrControl 2 and
// fRtsControl 3 exercise the two-bit fields.
TEST(CommSettings, FlagBitsSitWhereWindowsPutsThem) {
  struct Row {
    const char* name;
    void (*set)(CommSettingsRecord&);
    uint32_t bits;
  };
  const Row rows[] = {
      {"fBinary", [](CommSettingsRecord& d) { d.fBinary = 1; }, 1u << 0},
      {"fParity", [](CommSettingsRecord& d) { d.fParity = 1; }, 1u << 1},
      {"fOutxCtsFlow", [](CommSettingsRecord& d) { d.fOutxCtsFlow = 1; }, 1u << 2},
      {"fOutxDsrFlow", [](CommSettingsRecord& d) { d.fOutxDsrFlow = 1; }, 1u << 3},
      {"fDtrControl handshake", [](CommSettingsRecord& d) { d.fDtrControl = 2; }, 2u << 4},
      {"fDsrSensitivity", [](CommSettingsRecord& d) { d.fDsrSensitivity = 1; }, 1u << 6},
      {"fTXContinueOnXoff", [](CommSettingsRecord& d) { d.fTXContinueOnXoff = 1; }, 1u << 7},
      {"fOutX", [](CommSettingsRecord& d) { d.fOutX = 1; }, 1u << 8},
      {"fInX", [](CommSettingsRecord& d) { d.fInX = 1; }, 1u << 9},
      {"fErrorChar", [](CommSettingsRecord& d) { d.fErrorChar = 1; }, 1u << 10},
      {"fNull", [](CommSettingsRecord& d) { d.fNull = 1; }, 1u << 11},
      {"fRtsControl toggle", [](CommSettingsRecord& d) { d.fRtsControl = 3; }, 3u << 12},
      {"fAbortOnError", [](CommSettingsRecord& d) { d.fAbortOnError = 1; }, 1u << 14},
  };
  for (const Row& row : rows) {
    CommSettingsRecord d;
    d.DCBlength = 0;
    row.set(d);
    const CommSettingsBytes b = SerialiseCommSettings(d);
    // The flags word sits at bytes 8 to 11, low byte first. b[11] is widened before the shift
    // because a uint8_t promotes to int, and 0x80 << 24 would not fit in it.
    const uint32_t flags = b[8] | b[9] << 8 | b[10] << 16 | static_cast<uint32_t>(b[11]) << 24;
    EXPECT_EQ(flags, row.bits) << row.name;
  }
}

// A default-constructed record, unlike one passed through DefaultCommSettings, serialises as a
// length of 28 followed by 27 zero bytes.
TEST(CommSettings, ProgramStartsWithAZeroRecordOfLength28) {
  CommSettingsRecord fresh;
  const CommSettingsBytes b = SerialiseCommSettings(fresh);
  EXPECT_EQ(b[0], 28);
  for (std::size_t i = 1; i < b.size(); ++i) EXPECT_EQ(b[i], 0) << i;
}
