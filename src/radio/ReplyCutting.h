// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cutting the value out of a configuration-mode reply. The radio echoes the command, sends a
// separator (one byte, or two on the IORadio and SEM variants), the value and a CR, then its
// prompt. The value is found by its position after the echo, so stray input that was waiting
// before the echo is skipped.
#include <optional>
#include <string>
#include <string_view>

// The value, or nothing when the reply holds no CR after the value's start (incomplete).
std::optional<std::string> CutReplyValue(std::string_view reply, std::string_view command,
                                         int separatorBytes);

// Whether the reply so far holds its echo and the value's CR, so that nothing the radio still
// sends can change the value cut from it. Without the echo the value's place is not known yet:
// stray bytes with a CR before a late echo must not end the reply.
bool ReplyHoldsValue(std::string_view reply, std::string_view command, int separatorBytes);

// The radio's banner: the wake-up reply up to its first CR.
std::string BannerOf(std::string_view wakeReply);
