// SPDX-License-Identifier: Apache-2.0
#pragma once
// qlwizard.dat, the saved setup: the serial line settings, four bytes of check marks, the
// terminal's transmit text and its port choice, in a small binary layout:
//   L, L bytes of line settings, four flag bytes, 0, transmit text, 0, port character.
// The file is untrusted input: decoding never reads past its end and says how far it got, so
// the caller can apply exactly the parts that were read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kSetupFileName = "qlwizard.dat";
// The largest part is the terminal's transmit text, a line edit of at most 32767 characters,
// so a written file stays under 33 KB; a larger one was not written by the program.
inline constexpr std::size_t kMaxSetupFileSize = 1 << 20;
// What byte L+5 being non-zero puts into the transmit text.
inline constexpr const char* kDamagedSetupText = "Marvolin";

// Indexes into SavedSetup::flags.
enum SetupFlagByte { kOptionFlags = 0, kToolFlags = 1, kBarFlags = 2, kTerminalFlags = 3 };

struct SavedSetup {
  std::string lineSettings;  // the settings record's bytes (28 in every file the program writes)
  std::array<uint8_t, 4> flags{};
  std::string transmitText;  // no 0 byte inside
  char port = '0';           // first character of the port list index's decimal text
  bool operator==(const SavedSetup&) const = default;
};

// How far a file was understood. Each later state includes the parts of the earlier ones:
// SettingsOnly has lineSettings and flags (byte L+5 was not 0: the text becomes "Marvolin"),
// BadPort also the transmit text (the port character is not a digit), Ok everything.
enum class SetupDecode { Truncated, SettingsOnly, BadPort, Ok };

struct DecodedSetup {
  SetupDecode state = SetupDecode::Truncated;
  SavedSetup setup;
};

std::string EncodeSavedSetup(const SavedSetup& setup);
DecodedSetup DecodeSavedSetup(std::string_view bytes);

// The list index named by the port character, or -1 when it is not a decimal digit.
int SetupPortIndex(char port);
