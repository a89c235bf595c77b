// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "ReplyCutting.h"

// Each reply is cut at the first echo of the command, then past `separator` bytes, up to the next
// CR. A reply with no CR after the value, or too short for the echo, gives nullopt. With two
// separator bytes, "wb?\r01\r>" loses the "0" and gives "1". Without an echo, the value is read
// from as many bytes in as the command is long: "abc7\r" gives "7", and "abc\r3F\r>" gives ""
// because that byte is a CR.
TEST(ReplyCutting, ValueFollowsTheEchoAndTheSeparator) {
  struct Row {
    const char* what;
    std::string reply;
    const char* command;
    int separator;
    std::optional<std::string> value;
  };
  const Row rows[] = {
      {"standard", "wb?\r01\r>", "wb?", 1, "01"},
      {"two separator bytes", "wb?\r01\r>", "wb?", 2, "1"},
      {"IORadio echo and two bytes", "wb?\r\n01\r>", "wb?", 2, "01"},
      {"stray bytes before the echo", "xx>\rwb?\r3F\r>", "wb?", 1, "3F"},
      {"echo missing: read after n bytes", "abc\r3F\r>", "wb?", 1, ""},
      {"echo missing, value in place", "abc7\r", "wb?", 1, "7"},
      {"refusal", "qp?\rError\r>", "qp?", 1, "Error"},
      {"verified write", "qp1\r01\r>", "qp1", 1, "01"},
      {"empty value", "wb?\r\r>", "wb?", 1, ""},
      {"no CR after the value", "wb?\r01", "wb?", 1, std::nullopt},
      {"reply shorter than the echo", "wb", "wb?", 1, std::nullopt},
      {"nothing", "", "wb?", 1, std::nullopt},
      {"first echo counts", "wb?\rwb?\r5\r", "wb?", 1, "wb?"},
  };
  // No second echo is looked for: in "wb?\rwb?\r5\r" the text after the first echo, "wb?", is
  // taken as the value.
  for (const Row& row : rows)
    EXPECT_EQ(CutReplyValue(row.reply, row.command, row.separator), row.value) << row.what;
}

// A reply that ends early must give the value the whole reply gives: the echo and the value's
// CR have to be in, whatever stray bytes came first.
TEST(ReplyCutting, ReplyHoldsItsValueOnceTheEchoAndTheValuesCrAreIn) {
  struct Row {
    const char* what;
    const char* reply;
    int separator;
    bool holds;
  };
  const Row rows[] = {
      {"value and CR, prompt still to come", "wb?\r01\r", 1, true},
      {"with the prompt", "wb?\r01\r>", 1, true},
      {"value without its CR", "wb?\r01", 1, false},
      {"separator only", "wb?\r", 1, false},
      {"echo incomplete", "wb", 1, false},
      {"two separator bytes, CR of the value in", "wb?\r\n01\r", 2, true},
      {"two separator bytes, only the first in", "wb?\r", 2, false},
      {"refusal", "wb?\rError\r", 1, true},
      {"stray CR where the value would start", "abc\r>", 1, false},
      {"stray bytes, then the whole reply", "ab\r>wb?\r01\r", 1, true},
      {"echo missing", "abc\r3F\r>", 1, false},
  };
  // CutReplyValue reads "abc\r3F\r>" as an empty value, but this check answers false whenever the
  // echo is absent. With two separator bytes, "wb?\r" lacks the value's CR and is false too.
  for (const Row& row : rows)
    EXPECT_EQ(ReplyHoldsValue(row.reply, "wb?", row.separator), row.holds) << row.what;
}

// The banner is the text before the first line end, the whole input when there is none, and empty
// for empty input.
TEST(ReplyCutting, BannerIsTheFirstLine) {
  EXPECT_EQ(BannerOf("QL 6310 v2.1\r\nError\r>"), "QL 6310 v2.1");
  EXPECT_EQ(BannerOf("no line end"), "no line end");
  EXPECT_EQ(BannerOf(""), "");
}
