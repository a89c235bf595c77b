// SPDX-License-Identifier: Apache-2.0
// Radio replies are untrusted: cutting a value out of any reply must stay within the reply,
// and a value, when found, must be a CR-free piece of it. A reply ended as soon as it holds
// its value (at the radio's prompt) must give the value the whole reply gives, and the next
// reply, read with that prompt still in front of it, the value it gives read alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ReplyCutting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int separator = 1 + (data[0] & 1);
  const std::size_t commandLength = data[1] % 8;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view command = rest.substr(0, std::min(commandLength, rest.size()));
  const std::string_view reply = rest.substr(command.size());
  if (auto value = CutReplyValue(reply, command, separator)) {
    if (value->find('\r') != std::string::npos) std::abort();
    if (reply.find(*value) == std::string_view::npos) std::abort();
  }
  for (std::size_t n = 1; n <= reply.size(); ++n) {
    const std::string_view prefix = reply.substr(0, n);
    if (!ReplyHoldsValue(prefix, command, separator)) continue;
    if (CutReplyValue(prefix, command, separator) != CutReplyValue(reply, command, separator))
      std::abort();
    break;
  }
  constexpr std::size_t kLimit = 50;
  static constexpr std::string_view kPrompts[] = {">", "\n>", "\r\n>"};
  const std::string afterPrompt =
      std::string(kPrompts[data[1] / 8 % 3]) + std::string(reply.substr(0, kLimit));
  const std::string_view fast =
      WithoutStalePrompt(std::string_view(afterPrompt).substr(0, kLimit + kPromptMax), kLimit);
  if (CutReplyValue(fast, command, separator) !=
      CutReplyValue(reply.substr(0, kLimit), command, separator))
    std::abort();
  const std::string banner = BannerOf(reply);
  if (banner.size() > reply.size() || banner.find('\r') != std::string::npos) std::abort();
  return 0;
}
