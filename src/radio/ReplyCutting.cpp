// SPDX-License-Identifier: Apache-2.0
#include "ReplyCutting.h"

std::optional<std::string> CutReplyValue(std::string_view reply, std::string_view command,
                                         int separatorBytes) {
  // Positions as the radio's protocol counts them: 1-based, 0 when the echo is missing.
  const std::size_t found = command.empty() ? std::string_view::npos : reply.find(command);
  const std::size_t echoAt = found == std::string_view::npos ? 0 : found + 1;
  // Example: reply "wd?", one separator byte, then "3F\r>", with command "wd?" and one separator
  // byte: found 0, echoAt 1, start 1 + 3 + 1 - 1 = 4, the "3F". Without an echo, echoAt is 0 and
  // start falls one byte earlier.
  const std::size_t start = echoAt + command.size() + static_cast<std::size_t>(separatorBytes) - 1;
  if (start >= reply.size()) return std::nullopt;
  const std::string_view rest = reply.substr(start);
  const std::size_t cr = rest.find('\r');
  // A value whose CR has not come yet counts as incomplete, not as empty.
  if (cr == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, cr));
}

bool ReplyHoldsValue(std::string_view reply, std::string_view command, int separatorBytes) {
  return !command.empty() && reply.find(command) != std::string_view::npos &&
         CutReplyValue(reply, command, separatorBytes).has_value();
}

std::string_view WithoutStalePrompt(std::string_view received, std::size_t replyMax) {
  for (std::string_view prompt : {"\r\n>", "\n>", ">"}) {
    // The three prompts begin with different bytes, so at most one of them is removed.
    if (!received.starts_with(prompt)) continue;
    received.remove_prefix(prompt.size());
    break;
  }
  return received.substr(0, replyMax);
}

std::string BannerOf(std::string_view wakeReply) {
  // Without a CR, find gives npos and the whole reply is the banner.
  return std::string(wakeReply.substr(0, wakeReply.find('\r')));
}
