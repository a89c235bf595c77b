// SPDX-License-Identifier: Apache-2.0
// The packet tests' arithmetic and the checks the tools make before they start.
#include <gtest/gtest.h>

#include "PacketCount.h"
#include "ReceiveRing.h"
#include "ReceiveText.h"
#include "ToolChecks.h"

namespace {

// Spells the three packet colours as words so a failed expectation reads "red" rather than a
// colour code; any other colour falls back to QColor's own "#rrggbb" name.
std::string Name(const QColor& c) {
  if (c == kPacketRed) return "red";
  if (c == kPacketYellow) return "yellow";
  if (c == kPacketGreen) return "green";
  return c.name().toStdString();
}

}  // namespace

// Each case feeds a line of received characters through GoodPacketShare and ReadingOf. The cases
// pin the colour bands: a share equal to the good threshold is yellow (4 of 10 at 40), a share
// equal to both thresholds is yellow (2 of 4 at 50 and 50), and green needs a share above the
// strong threshold.
TEST(PacketCount, ShareProgressAndColourOfATick) {
  struct Case {
    const char* name;
    std::string text;
    std::string good;
    int goodThreshold, strongThreshold;
    int progress;
    const char* color;
  };
  const Case cases[] = {
      {"ten good", "0000000000", "0", 40, 55, 100, "green"},
      {"five of six", "00000x", "0", 40, 55, 83, "green"},
      {"exactly half at 50 and 50", "00xx", "0", 50, 50, 50, "yellow"},
      {"11 of 20 is just above 55", "00000000000xxxxxxxxx", "0", 40, 55, 55, "green"},
      {"just below the good threshold",
       "0000000000000000000000000000000000000000x"
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
       "0", 40, 55, 39, "red"},
      {"bi-directional: 3 and 7 good, 0 and 4 not", "3377004xxx", "37", 40, 55, 40, "yellow"},
      {"nothing good", "1111", "0", 40, 55, 0, "red"},
  };
  for (const Case& c : cases) {
    // With a single good character, both ends of c.good are that character. With "37" they are '3'
    // and '7', so the 3, 3, 7, 7 of "3377004xxx" count as good, which gives 4 of 10, or 40
    // percent.
    const char g1 = c.good[0], g2 = c.good.back();
    const PacketReading r =
        ReadingOf(GoodPacketShare(c.text, g1, g2, g2), c.goodThreshold, c.strongThreshold);
    EXPECT_EQ(r.progress, c.progress) << c.name;
    EXPECT_EQ(Name(r.color), c.color) << c.name << " " << r.percent;
  }
  // 11 of 20 shows progress 55 yet reads green under a strong threshold of 55. Since the 50 and 50
  // case shows that a share at the threshold stays yellow, this checks that the unrounded percent
  // lies above 55.
  EXPECT_GT(ReadingOf(GoodPacketShare("00000000000xxxxxxxxx", '0', '0', '0'), 40, 55).percent, 55);
  // An empty line has no packets and must give a share of 0.
  EXPECT_EQ(GoodPacketShare("", '0', '0', '0'), 0);
}

// The ring holds '0', CR, '0', NUL, LF, '7'. CR and NUL are dropped and LF is kept. Reading drains
// the ring, so a second read gives an empty string.
TEST(ReceiveText, TakesWhatStandsInTheRingWithoutCrAndNul) {
  auto ring = std::make_unique<ReceiveRing>();
  const uint8_t bytes[] = {'0', '\r', '0', '\0', '\n', '7'};
  ring->push(bytes, sizeof bytes);
  EXPECT_EQ(ReadReceiveText(*ring), "00\n7");
  EXPECT_TRUE(ring->empty());
  EXPECT_EQ(ReadReceiveText(*ring), "");
}

// FailedChecks lists, in order, each check a tool fails for the given inputs, with its caption and
// how the refusal ends the run. A tool whose checks all pass yields an empty list.
TEST(ToolChecks, FailedChecksInOrderWithTheirOutcome) {
  struct Case {
    const char* name;
    RfTool tool;
    ToolInputs in;
    std::vector<std::string> captions;
    std::vector<Refusal> refusals;
  };
  // Builds inputs that pass every check (transparent, DCD shown, minimum packet 1, 9600 baud) and
  // then applies the case's change, so each case names only what differs.
  auto inputs = [](auto change) {
    ToolInputs in;
    in.transparent = true;
    in.dcdShown = true;
    in.minimumPacket = 1;
    in.baudRate = 9600;
    change(in);
    return in;
  };
  const Case cases[] = {
      {"receive only has no check",
       RfTool::KD1,
       inputs([](ToolInputs& i) {
         i.pointMultiPoint = true;
         i.dnp3 = true;
       }),
       {},
       {}},
      {"point-multipoint transparent asks",
       RfTool::KD6,
       inputs([](ToolInputs& i) { i.pointMultiPoint = true; }),
       {"PP Problem"},
       {Refusal::StopOnCancel}},
      {"DNP3 refuses without stopping",
       RfTool::KD6,
       inputs([](ToolInputs& i) {
         i.transparent = false;
         i.dnp3 = true;
       }),
       {"DNP3 Error"},
       {Refusal::Refuse}},
      {"minimum packet 1 passes range and RSSI", RfTool::Range, inputs([](ToolInputs&) {}), {}, {}},
      {"range: every refusal in order",
       RfTool::Range,
       inputs([](ToolInputs& i) {
         i.pointMultiPoint = true;
         i.transmitDelay = 1;
         i.minimumPacket = 2;
       }),
       {"Range Error", "Transmit Delay Error", "Minimum Packet Error"},
       {Refusal::Stop, Refusal::Stop, Refusal::Stop}},
      {"RSSI without DCD, minimum packet 2, 4800",
       RfTool::RSSI,
       inputs([](ToolInputs& i) {
         i.dcdShown = false;
         i.minimumPacket = 2;
         i.baudRate = 4800;
       }),
       {"No DCD", "Minimum Packet Error", "Baudrate Error"},
       {Refusal::StopOnCancel, Refusal::Stop, Refusal::Stop}},
      {"RSSI: no rate chosen counts as 9600",
       RfTool::RSSI,
       inputs([](ToolInputs& i) { i.baudRate = 0; }),
       {},
       {}},
      {"RSSI in IORadio asks for the link light",
       RfTool::RSSI,
       inputs([](ToolInputs& i) {
         i.dcdShown = false;
         i.variant = RadioVariant::IORadio;
       }),
       {"No link"},
       {Refusal::StopOnCancel}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> captions;
    std::vector<Refusal> refusals;
    for (const FailedCheck& f : FailedChecks(c.tool, c.in)) {
      captions.push_back(f.caption);
      refusals.push_back(f.refusal);
    }
    EXPECT_EQ(captions, c.captions) << c.name;
    EXPECT_EQ(refusals, c.refusals) << c.name;
  }
  // The two minimum-packet refusals name different sizes.
  ToolInputs two = inputs([](ToolInputs& i) { i.minimumPacket = 2; });
  // Only the minimum packet is changed from the passing baseline, so its refusal comes first for
  // both Range and RSSI, and [0] exists.
  EXPECT_STREQ(FailedChecks(RfTool::Range, two)[0].text,
               "This tool cannot run with Minimum Packet set to something other than 1.");
  EXPECT_STREQ(FailedChecks(RfTool::RSSI, two)[0].text,
               "This tool cannot run with Minimum Packet size set to something other than 0.");
}
