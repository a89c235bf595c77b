// SPDX-License-Identifier: Apache-2.0
// qlwizard.dat bytes: what the writer produces and how the reader treats damaged files.
#include <gtest/gtest.h>

#include "SavedSetup.h"

namespace {
// A 28-byte settings record whose first byte is also 28, four flag bytes, a five-character text
// and the port character '2'.
SavedSetup sample() {
  SavedSetup s;
  s.lineSettings = std::string(28, '\0');
  s.lineSettings[0] = 28;
  s.lineSettings[4] = static_cast<char>(0x00);
  s.lineSettings[5] = static_cast<char>(0x4B);  // 19200
  s.flags = {0x02, 0x01, 0x03, 0x05};
  s.transmitText = "Hello";
  s.port = '2';
  return s;
}
}  // namespace

// The layout is: a length byte, that many record bytes, four flags, a zero byte, the text, a zero
// terminator, and then the port character. That gives 1 + 28 + 4 + 1 + 5 + 1 + 1 = 41 bytes here.
// The length byte equals the record's size, which is why bytes[0] and the record's own first byte
// are both 28.
TEST(SavedSetupBytes, FiveCharacterTextWithComThreeEndsZeroTextZeroTwo) {
  const std::string bytes = EncodeSavedSetup(sample());
  ASSERT_EQ(bytes.size(), 1u + 28 + 4 + 1 + 5 + 1 + 1);
  EXPECT_EQ(bytes[0], 28);
  EXPECT_EQ(bytes.substr(1, 28), sample().lineSettings);
  EXPECT_EQ(bytes.substr(29, 4), std::string("\x02\x01\x03\x05", 4));
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\0Hello\0"
                                                        "2",
                                                        8));
}

TEST(SavedSetupBytes, WhatIsWrittenReadsBackWhole) {
  const DecodedSetup d = DecodeSavedSetup(EncodeSavedSetup(sample()));
  EXPECT_EQ(d.state, SetupDecode::Ok);
  EXPECT_EQ(d.setup, sample());
}

// With lineSettings "abc" the length byte becomes 3, and an empty text leaves the two zero bytes
// adjacent, giving 11 bytes in all.
TEST(SavedSetupBytes, EmptyTextAndAnotherLengthStillFitTheLayout) {
  SavedSetup s = sample();
  s.transmitText.clear();
  s.lineSettings = "abc";
  const std::string bytes = EncodeSavedSetup(s);
  EXPECT_EQ(bytes, std::string("\x03"
                               "abc"
                               "\x02\x01\x03\x05"
                               "\0\0"
                               "2",
                               11));
  EXPECT_EQ(DecodeSavedSetup(bytes).setup, s);
}

TEST(SavedSetupBytes, NonZeroByteAfterTheFlagsKeepsSettingsAndGivesMarvolin) {
  std::string bytes = EncodeSavedSetup(sample());
  // Index 33 is the zero byte after the flags (1 + 28 + 4).
  bytes[28 + 5] = 'x';
  const DecodedSetup d = DecodeSavedSetup(bytes);
  // When that byte is not zero, the record and flags are still returned, the state is
  // SettingsOnly, and the text is replaced by "Marvolin".
  EXPECT_EQ(d.state, SetupDecode::SettingsOnly);
  EXPECT_EQ(d.setup.lineSettings, sample().lineSettings);
  EXPECT_EQ(d.setup.flags, sample().flags);
  EXPECT_EQ(d.setup.transmitText, "Marvolin");
}

// The digits '0' to '9' decode as Ok with their digit value as index. Any other character gives
// BadPort and index -1.
TEST(SavedSetupBytes, PortCharacterTable) {
  struct Row {
    char port;
    SetupDecode state;
    int index;
  } rows[] = {
      {'0', SetupDecode::Ok, 0},       {'7', SetupDecode::Ok, 7},  // '7' is COM8
      {'9', SetupDecode::Ok, 9},       {'-', SetupDecode::BadPort, -1},
      {'A', SetupDecode::BadPort, -1}, {'\0', SetupDecode::BadPort, -1},
  };
  for (const Row& r : rows) {
    SavedSetup s = sample();
    s.port = r.port;
    const DecodedSetup d = DecodeSavedSetup(EncodeSavedSetup(s));
    EXPECT_EQ(d.state, r.state) << "port byte " << int(r.port);
    EXPECT_EQ(d.setup.transmitText, "Hello") << "the text is read before the port";
    EXPECT_EQ(SetupPortIndex(r.port), r.index);
  }
}

// Every prefix shorter than the 41 bytes, including the empty one, must be reported as Truncated.
TEST(SavedSetupBytes, EveryCutShortFileFailsWithoutReadingPastItsEnd) {
  const std::string whole = EncodeSavedSetup(sample());
  // Each prefix is copied into its own buffer, so a read past its end is caught by the
  // sanitizers and by the length checks alike.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::string cut = whole.substr(0, size);
    EXPECT_EQ(DecodeSavedSetup(cut).state, SetupDecode::Truncated) << size << " bytes";
  }
}

TEST(SavedSetupBytes, LengthByteLargerThanTheFileFails) {
  for (int length : {29, 100, 255}) {
    std::string bytes(1, static_cast<char>(length));
    // The length byte promises 29 or more record bytes, but only 28 follow, so the claimed length
    // is checked against the file size.
    bytes += std::string(28, '\0');  // a whole settings record, but not L bytes and the rest
    EXPECT_EQ(DecodeSavedSetup(bytes).state, SetupDecode::Truncated) << length;
  }
}

TEST(SavedSetupBytes, BytesAfterThePortCharacterAreIgnored) {
  // Decoding stops after the port character, so trailing junk changes neither the state nor the
  // setup.
  const DecodedSetup d = DecodeSavedSetup(EncodeSavedSetup(sample()) + "junk");
  EXPECT_EQ(d.state, SetupDecode::Ok);
  EXPECT_EQ(d.setup, sample());
}
