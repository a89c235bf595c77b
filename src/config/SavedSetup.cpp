// SPDX-License-Identifier: Apache-2.0
#include "SavedSetup.h"

std::string EncodeSavedSetup(const SavedSetup& s) {
  std::string bytes;
  bytes += static_cast<char>(s.lineSettings.size() & 0xFF);
  bytes += s.lineSettings;
  for (uint8_t f : s.flags) bytes += static_cast<char>(f);
  bytes += '\0';
  // A 0 byte would end the text early on reading; the text stops there as it would on screen.
  bytes += s.transmitText.substr(0, s.transmitText.find('\0'));
  bytes += '\0';
  bytes += s.port;
  return bytes;
}

DecodedSetup DecodeSavedSetup(std::string_view bytes) {
  DecodedSetup d;
  if (bytes.empty()) return d;
  const std::size_t length = static_cast<uint8_t>(bytes[0]);
  // L, the settings, four flag bytes and the zero byte must all be there.
  if (bytes.size() < length + 6) return d;
  SavedSetup& s = d.setup;
  s.lineSettings = std::string(bytes.substr(1, length));
  for (std::size_t i = 0; i < s.flags.size(); ++i)
    s.flags[i] = static_cast<uint8_t>(bytes[length + 1 + i]);
  if (bytes[length + 5] != '\0') {
    s.transmitText = kDamagedSetupText;
    d.state = SetupDecode::SettingsOnly;
    return d;
  }
  const std::size_t textStart = length + 6;
  const std::size_t textEnd = bytes.find('\0', textStart);
  // Without its closing 0 and the port character the file was cut short.
  if (textEnd == std::string_view::npos || textEnd + 1 >= bytes.size()) {
    d = DecodedSetup{};
    return d;
  }
  s.transmitText = std::string(bytes.substr(textStart, textEnd - textStart));
  s.port = bytes[textEnd + 1];
  d.state = SetupPortIndex(s.port) >= 0 ? SetupDecode::Ok : SetupDecode::BadPort;
  return d;
}

int SetupPortIndex(char port) { return port >= '0' && port <= '9' ? port - '0' : -1; }
