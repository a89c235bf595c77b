// The command exchange against a radio that answers from a script.
#include <QElapsedTimer>
#include <map>

#include "CommandProtocol.h"
#include "LogFile.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"

namespace {
// Answers each CR-ended command with the next scripted reply for it (nothing when none left).
struct ScriptedRadio : SimPeer {
  std::mutex mutex;
  std::string line;
  std::map<std::string, std::vector<std::string>> replies;
  void receive(SimLink& link, const std::string& bytes, const LineSettings&) override {
    std::string answer;
    {
      std::lock_guard lock(mutex);
      for (char c : bytes) {
        if (c != '\r') {
          line += c;
          continue;
        }
        auto& queue = replies[line];
        if (!queue.empty()) {
          answer += queue.front();
          queue.erase(queue.begin());
        }
        line.clear();
      }
    }
    if (!answer.empty()) link.send(answer);
  }
};

struct CommandProtocol : PortFixture {
  PrefsGuard prefs;
  void SetUp() override {
    PortFixture::SetUp();
    radio = std::make_shared<ScriptedRadio>();
    link->setPeer(radio);
    ASSERT_TRUE(OpenWithThread());
  }
  void TearDown() override { PortFixture::TearDown(); }
  std::shared_ptr<ScriptedRadio> radio;
};
}  // namespace

TEST_F(CommandProtocol, QueryReturnsTheValueAndWritesCommandThenCr) {
  radio->replies["wb?"] = {"wb?\r01\r>"};
  EXPECT_EQ(SendCommand("wb?"), "01");
  const auto written = link->written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].bytes, "wb?");
  EXPECT_EQ(written[1].bytes, "\r");
  EXPECT_GE(written[1].at - written[0].at, std::chrono::milliseconds(1));
}

TEST_F(CommandProtocol, ReplyOnTheThirdAttemptCountsAndSilenceGivesEmpty) {
  radio->replies["qp1"] = {"", "qp1\r0", "qp1\r01\r>"};  // nothing, then no CR, then complete
  EXPECT_EQ(SendCommand("qp1"), "01");

  QElapsedTimer t;
  t.start();
  EXPECT_EQ(SendCommand("sd?"), "");
  EXPECT_GE(t.elapsed(), 3 * 152);
  EXPECT_EQ(link->writtenText().substr(link->writtenText().size() - 12), "sd?\rsd?\rsd?\r");
}

TEST_F(CommandProtocol, LongRepliesAreCutAtFiftyBytes) {
  radio->replies["nm?"] = {"nm?\r" + std::string(45, 'A') + "\r>"};  // CR at byte 50: kept
  EXPECT_EQ(SendCommand("nm?", 1), std::string(45, 'A'));
  radio->replies["nm?"] = {"nm?\r" + std::string(46, 'A') + "\r>"};  // CR beyond 50
  EXPECT_EQ(SendCommand("nm?", 1), "");
}

TEST_F(CommandProtocol, VariantDecidesTheSeparatorAndErrorLevelTheLogging) {
  radio->replies["wb?"] = {"wb?\r01\r>", "wb?\r01\r>"};
  Prefs.IORadio = 1;
  EXPECT_EQ(SendCommand("wb?"), "1");
  Prefs.IORadio = 0;
  Prefs.ErrorLevel = 11;
  EXPECT_EQ(SendCommand("wb?"), "01");
  std::ifstream in("logfile.dat", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("wb?\r01\r>\r\n"), std::string::npos);
  EXPECT_EQ(log.find("wb?\r01\r>\r\nwb?"), std::string::npos) << "logged once";
}

TEST_F(CommandProtocol, RawWritesEndWithOneCr) {
  EXPECT_TRUE(WriteRawCommand("m>"));
  EXPECT_TRUE(WriteEscapeByte());
  EXPECT_EQ(link->writtenText(), "m>\r\x1b");
}
