// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's escape text: eight bytes that take it out of data mode into configuration mode.
// The wake-up sends it, and so do the terminal page's Config Mode key and the RF tools.
inline constexpr char kEscapeText[] = ":krx6310";
// What an IORadio takes before the escape text (with a CR): the wake-up and the RF tools that
// take it into configuration mode send it.
inline constexpr char kIORadioPrefix[] = "krx6";
