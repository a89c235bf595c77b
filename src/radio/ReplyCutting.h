// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cutting the value out of a configuration-mode reply. The radio echoes the command, sends a
// separator (one byte, or two on the IORadio and SEM variants), the value and a CR, then its
// prompt. The value is found by its position after the echo, so stray input that was waiting
// before the echo is skipped.
#include <cstddef>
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

// The radio's prompt after a reply: ">", or "\n>" / "\r\n>"; at most this many bytes.
inline constexpr std::size_t kPromptMax = 3;

// A reply read while the prompt of the previous one was still to come (that reply was ended at
// its value): the prompt found at its start is skipped and the rest held to `replyMax` bytes,
// so the value cut from it is the one the reply alone gives.
std::string_view WithoutStalePrompt(std::string_view received, std::size_t replyMax);

// The radio's banner: the wake-up reply up to its first CR.
std::string BannerOf(std::string_view wakeReply);
