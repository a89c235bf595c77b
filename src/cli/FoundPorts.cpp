// SPDX-License-Identifier: Apache-2.0
#include "FoundPorts.h"

#include <QStringList>

#include "SaveFile.h"
#include "WholeFile.h"

namespace {
// A line per port of COM1..COM255 is well under this.
constexpr std::size_t kMaxFoundPortsSize = 64 * 1024;

// Only the codes 0 through 4 are accepted; a line such as "COM3=9600,8,5" is skipped.
bool knownParity(unsigned code) { return code <= 4; }
}  // namespace

// A line must split into exactly two sides on '=' and three comma values, so "COM3=1=2" is
// dropped. Port names are uppercased, making "com3" and "COM3" one key, and a later line for a
// port replaces an earlier one. For example, " com3 = 19200, 7, 2" gives COM3 with rate 19200, 7
// bits and parity 2. A rate of zero or data bits other than 7 or 8 drop the line.
FoundPorts ParseFoundPorts(std::string_view text) {
  FoundPorts ports;
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (const QString& line : all.split('\n', Qt::SkipEmptyParts)) {
    const QStringList sides = line.trimmed().split('=');
    if (sides.size() != 2) continue;
    const QString port = sides[0].trimmed().toUpper();
    const QStringList values = sides[1].split(',');
    if (!port.startsWith("COM") || values.size() != 3) continue;
    bool rateOk = false, bitsOk = false, parityOk = false;
    const uint32_t rate = values[0].trimmed().toUInt(&rateOk);
    const int bits = values[1].trimmed().toInt(&bitsOk);
    const unsigned parity = values[2].trimmed().toUInt(&parityOk);
    if (!rateOk || rate == 0 || !bitsOk || (bits != 7 && bits != 8) || !parityOk ||
        !knownParity(parity))
      continue;
    ports[port] = {rate, bits, static_cast<uint8_t>(parity)};
  }
  return ports;
}

// Lines come out in the map's key order, in the same form ParseFoundPorts reads. The uint8_t
// parity is promoted to int by std::to_string, so it is written as a number and not as a
// character.
std::string FoundPortsText(const FoundPorts& ports) {
  std::string text;
  for (const auto& [port, at] : ports)
    text += port.toStdString() + "=" + std::to_string(at.rate) + "," + std::to_string(at.dataBits) +
            "," + std::to_string(at.parity) + "\n";
  return text;
}

FoundPorts LoadFoundPorts() {
  std::string text;
  // Any result other than Ok, not only a missing file, gives an empty map.
  if (ReadWholeFile(kFoundPortsFile, text, kMaxFoundPortsSize) != FileRead::Ok) return {};
  return ParseFoundPorts(text);
}

bool SaveFoundPorts(const FoundPorts& ports) {
  return ReplaceFile(kFoundPortsFile, FoundPortsText(ports));
}

// Only the rate, parity and data bits are set; the scan's other choices stay as they were.
void StartScanAt(ScanChoices& scan, const FoundAt& at) {
  scan.inputs.savedRate = at.rate;
  scan.inputs.savedParity = at.parity;
  scan.dataBits = at.dataBits;
}
