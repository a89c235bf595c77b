// SPDX-License-Identifier: Apache-2.0
#pragma once
// Decoding the replies of the parameter read-out: hexadecimal values, the radio's model from
// its identification text, and the tables that turn a reply into the item a parameter control
// shows. Free of windows, so every rule is testable on its own.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RadioIdentity.h"
#include "UnitTypeDisplay.h"

inline constexpr std::string_view kErrorReply = "Error";
// What the hop duration reads as when its reply is not a number.
inline constexpr int kDefaultHopDuration = 90;

// The value as a hexadecimal number ("3F" is 63); a value that is not one, the empty value of a
// radio that never answered included, reads as fallback.
int HexValue(std::string_view value, int fallback = 0);

// The position of value among the two-character choices ("00", "01", ...), nothing when it is
// none of them.
std::optional<int> ChoiceOf(std::string_view value,
                            std::initializer_list<std::string_view> choices);

// The model named by an identification text: from "KRX" on, the characters after those three
// letters up to the first space; 6310 when they are not a number. Nothing when the text holds
// no "KRX".
std::optional<int> ModelFromIdentification(std::string_view text);

// The protocol-mode item "Mode " + value: its index in the list "Mode 00" ... "Mode 14", or -1
// when the list has no such item.
int ProtocolModeItem(std::string_view value);

// The router mode as one flag per button (Point-Point, Point-MultiPoint) from the "wd?" and
// "wu?" values: "3F" with "00" is Point-MultiPoint and "3F" with anything else neither; any
// other router value gives Point-Point for "01" and Point-MultiPoint otherwise.
struct RouterFlags {
  int pointPoint;
  int pointMultiPoint;
  bool operator==(const RouterFlags&) const = default;
};
RouterFlags RouterModeFromReplies(std::string_view wd, std::string_view wu);

// The distance-from-base item of a "dx?" value: 0 for 0, then one item per 20 units up to 240;
// nothing above 240 (the item stays as it was).
std::optional<int> RangeItem(int distance);

// The frequency item of a "pe?" band code on the model; nothing when the model's list has no
// item for the code. Model 6311 and unknown models read as the 6310.
std::optional<int> FrequencyItem(int model, int bandCode);

// The character format of a "qs?" value, with the index of the serial-settings item; index -1
// for "Error", which stands for the 8-N-1 default.
struct SerialFormat {
  int dataBits;
  int stopBits;
  std::string_view parityText;
  uint8_t parityCode;  // Win32 parity code
  std::string_view suffix;
  int index;
};
std::optional<SerialFormat> SerialFormatFor(std::string_view value);

// The unit type of a "wb?" value (0 REMOTE, 1 BASE, 2 REPEATER, 3 ROOT); its names and side
// are in UnitTypeDisplay.h.
std::optional<int> UnitTypeFromReply(std::string_view value);

// The serial number in groups of two separated by single spaces ("0A1B2C" is "0A 1B 2C").
std::string GroupInPairs(std::string_view serial);
// The serial number read as a decimal number; 0 when it is not one (or does not fit).
int SerialNumberValue(std::string_view serial);
// The file name the save dialog proposes for the radio.
std::string SaveFileNameFor(std::string_view serial);

// A value with two decimals ("6.25"), whatever the locale.
std::string FormatTwoDecimals(double value);
// A value with up to 15 significant digits and no trailing zeros ("5.5"), whatever the locale.
std::string FormatShortest(double value);
