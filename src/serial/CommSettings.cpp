// SPDX-License-Identifier: Apache-2.0
#include "CommSettings.h"

// The current port's working copy; the default member initialisers leave every field zero except
// DCBlength, which starts at 28.
CommSettingsRecord CommSettings;

namespace {
// Little-endian, low byte first, as the DCB layout needs: 0x1234 at offset 14 gives b[14] = 0x34
// and b[15] = 0x12.
void put16(CommSettingsBytes& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(CommSettingsBytes& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const CommSettingsBytes& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened to uint32_t before the shift, so the byte at offset at + 3 lands in bits 24
// to 31 without passing through a signed int.
uint32_t get32(const CommSettingsBytes& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}
}  // namespace

// Each flag is masked to its width before being shifted into place, so an out-of-range value
// cannot spill into its neighbour: fDtrControl = 5 stores 5 & 3 = 1 in bits 4 and 5. All 28 bytes
// are written, so Serialise(Parse(b)) reproduces b exactly.
CommSettingsBytes SerialiseCommSettings(const CommSettingsRecord& d) {
  CommSettingsBytes b{};
  put32(b, 0, d.DCBlength);
  put32(b, 4, d.BaudRate);
  uint32_t flags = (d.fBinary & 1u) | (d.fParity & 1u) << 1 | (d.fOutxCtsFlow & 1u) << 2 |
                   (d.fOutxDsrFlow & 1u) << 3 | (d.fDtrControl & 3u) << 4 |
                   (d.fDsrSensitivity & 1u) << 6 | (d.fTXContinueOnXoff & 1u) << 7 |
                   (d.fOutX & 1u) << 8 | (d.fInX & 1u) << 9 | (d.fErrorChar & 1u) << 10 |
                   (d.fNull & 1u) << 11 | (d.fRtsControl & 3u) << 12 |
                   (d.fAbortOnError & 1u) << 14 | (d.fDummy2 & 0x1FFFFu) << 15;
  put32(b, 8, flags);
  put16(b, 12, d.wReserved);
  put16(b, 14, d.XonLim);
  put16(b, 16, d.XoffLim);
  b[18] = d.ByteSize;
  b[19] = d.Parity;
  b[20] = d.StopBits;
  b[21] = static_cast<uint8_t>(d.XonChar);
  b[22] = static_cast<uint8_t>(d.XoffChar);
  b[23] = static_cast<uint8_t>(d.ErrorChar);
  b[24] = static_cast<uint8_t>(d.EofChar);
  b[25] = static_cast<uint8_t>(d.EvtChar);
  put16(b, 26, d.wReserved1);
  return b;
}

// This is the inverse of SerialiseCommSettings. fDummy2 takes all 17 bits above bit 14 unmasked,
// so flag-word bits a later save does not know about are written back as they were read.
CommSettingsRecord ParseCommSettings(const CommSettingsBytes& b) {
  CommSettingsRecord d;
  d.DCBlength = get32(b, 0);
  d.BaudRate = get32(b, 4);
  const uint32_t f = get32(b, 8);
  d.fBinary = f & 1u;
  d.fParity = (f >> 1) & 1u;
  d.fOutxCtsFlow = (f >> 2) & 1u;
  d.fOutxDsrFlow = (f >> 3) & 1u;
  d.fDtrControl = (f >> 4) & 3u;
  d.fDsrSensitivity = (f >> 6) & 1u;
  d.fTXContinueOnXoff = (f >> 7) & 1u;
  d.fOutX = (f >> 8) & 1u;
  d.fInX = (f >> 9) & 1u;
  d.fErrorChar = (f >> 10) & 1u;
  d.fNull = (f >> 11) & 1u;
  d.fRtsControl = (f >> 12) & 3u;
  d.fAbortOnError = (f >> 14) & 1u;
  d.fDummy2 = f >> 15;
  d.wReserved = get16(b, 12);
  d.XonLim = get16(b, 14);
  d.XoffLim = get16(b, 16);
  d.ByteSize = b[18];
  d.Parity = b[19];
  d.StopBits = b[20];
  d.XonChar = static_cast<char>(b[21]);
  d.XoffChar = static_cast<char>(b[22]);
  d.ErrorChar = static_cast<char>(b[23]);
  d.EofChar = static_cast<char>(b[24]);
  d.EvtChar = static_cast<char>(b[25]);
  d.wReserved1 = get16(b, 26);
  return d;
}

// Only the fields listed are set. DCBlength, the limits, the special characters,
// fTXContinueOnXoff, fErrorChar and fAbortOnError keep their earlier values. A control value of 1
// is the Win32 "enable" setting for DTR and RTS.
void DefaultCommSettings(CommSettingsRecord& d) {
  d.BaudRate = 9600;
  d.ByteSize = 8;
  d.Parity = NOPARITY;
  d.StopBits = ONESTOPBIT;
  d.fBinary = 1;
  d.fParity = 1;
  d.fOutxCtsFlow = 1;
  d.fOutxDsrFlow = 0;
  d.fDtrControl = 1;
  d.fDsrSensitivity = 1;
  d.fOutX = 0;
  d.fInX = 0;
  d.fNull = 0;
  d.fRtsControl = 1;
}
