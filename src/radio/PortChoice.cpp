// SPDX-License-Identifier: Apache-2.0
#include "PortChoice.h"

#include "CommSettings.h"

namespace {
// The text is trimmed and read as an unsigned number; text that is no number, or a value above T's
// maximum, gives `otherwise`, so "300" read as data bits gives 8.
template <typename T>
T numberOr(const QString& text, T otherwise) {
  bool isNumber = false;
  const uint value = text.trimmed().toUInt(&isNumber);
  return isNumber && value <= std::numeric_limits<T>::max() ? static_cast<T>(value) : otherwise;
}
}  // namespace

PortChoice PortChoiceFrom(const QString& port, const QString& rate, const QString& dataBits,
                          int parityItem, int stopBitsItem) {
  PortChoice c;
  // A port box that holds no number gives the name COM0.
  c.port = "COM" + QString::number(numberOr<uint32_t>(port, 0));
  c.rate = numberOr<uint32_t>(rate, 9600);
  c.dataBits = numberOr<uint8_t>(dataBits, 8);
  c.parity = parityItem == 1 ? EVENPARITY : parityItem == 2 ? ODDPARITY : NOPARITY;
  c.stopBits = stopBitsItem == 1 ? TWOSTOPBITS : ONESTOPBIT;
  return c;
}
