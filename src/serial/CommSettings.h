// SPDX-License-Identifier: Apache-2.0
#pragma once
// The line settings of a serial port, kept in the layout of the Win32 DCB record
// (28 bytes, little-endian). qlwizard.dat stores exactly these bytes, so the record is
// serialised field by field rather than through compiler bitfields.
#include <array>
#include <cstdint>

inline constexpr std::size_t kCommSettingsSize = 28;

// Win32 parity and stop-bit codes as stored in the record.
enum : uint8_t { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : uint8_t { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };

struct CommSettingsRecord {
  uint32_t DCBlength = kCommSettingsSize;
  uint32_t BaudRate = 0;
  // Flag word at offset 8.
  uint8_t fBinary = 0;
  uint8_t fParity = 0;
  uint8_t fOutxCtsFlow = 0;
  uint8_t fOutxDsrFlow = 0;
  uint8_t fDtrControl = 0;  // 2 bits
  uint8_t fDsrSensitivity = 0;
  uint8_t fTXContinueOnXoff = 0;
  uint8_t fOutX = 0;
  uint8_t fInX = 0;
  uint8_t fErrorChar = 0;
  uint8_t fNull = 0;
  uint8_t fRtsControl = 0;  // 2 bits
  uint8_t fAbortOnError = 0;
  uint32_t fDummy2 = 0;  // the 17 unused high bits of the flag word, kept as read
  uint16_t wReserved = 0;
  uint16_t XonLim = 0;
  uint16_t XoffLim = 0;
  uint8_t ByteSize = 0;
  uint8_t Parity = 0;
  uint8_t StopBits = 0;
  char XonChar = 0;
  char XoffChar = 0;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;
  uint16_t wReserved1 = 0;

  bool operator==(const CommSettingsRecord&) const = default;
};

using CommSettingsBytes = std::array<uint8_t, kCommSettingsSize>;

CommSettingsBytes SerialiseCommSettings(const CommSettingsRecord& dcb);
CommSettingsRecord ParseCommSettings(const CommSettingsBytes& bytes);

// The values every opening path applies before its own rate and format.
void DefaultCommSettings(CommSettingsRecord& dcb);

// The working copy of the current port's settings (zero-filled, DCBlength 28 at start); every
// other port object keeps its own.
extern CommSettingsRecord CommSettings;
