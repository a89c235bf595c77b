// SPDX-License-Identifier: Apache-2.0
// The command exchange against a radio that answers from a script.
#include <atomic>
#include <map>
#include <thread>

#include "CancelOnFirstWrite.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "LogFile.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"

namespace {
// Gathers what arrives into commands: `done` gets each one as its CR arrives.
struct CommandLine {
  std::string line;
  template <typename Done>
  void take(const std::string& bytes, Done done) {
    for (char c : bytes) {
      if (c != '\r') {
        line += c;
        continue;
      }
      done(line);
      line.clear();
    }
  }
};

// Answers each CR-ended command with the next scripted reply for it (nothing when none left).
struct ScriptedRadio : SimPeer {
  std::mutex mutex;
  CommandLine commands;
  std::map<std::string, std::vector<std::string>> replies;
  void receive(SimLink& link, const std::string& bytes, const LineSettings&) override {
    std::string answer;
    {
      std::lock_guard lock(mutex);
      commands.take(bytes, [&](const std::string& command) {
        auto& queue = replies[command];
        if (queue.empty()) return;
        answer += queue.front();
        queue.erase(queue.begin());
      });
    }
    if (!answer.empty()) link.send(answer);
  }
};

// Answers each attempt of a command with the next script: pieces sent after pauses on the
// clock, from a thread of its own, so a reply can arrive in parts, late or after a gap.
struct TimedRadio : SimPeer {
  struct Piece {
    int afterMs;  // after the previous piece (the first: after the command's CR)
    std::string bytes;
  };
  using Script = std::vector<Piece>;
  std::mutex mutex;
  CommandLine commands;
  std::map<std::string, std::vector<Script>> replies;
  std::vector<std::thread> senders;
  std::atomic<int> sending{0};

  ~TimedRadio() override { finish(); }
  void receive(SimLink& link, const std::string& bytes, const LineSettings&) override {
    std::lock_guard lock(mutex);
    commands.take(bytes, [&](const std::string& command) {
      auto& queue = replies[command];
      if (queue.empty()) return;
      ++sending;
      senders.push_back(StartClockThread([this, &link, script = queue.front()] {
        for (const Piece& p : script) {
          WaitClock::sleepFor(std::chrono::milliseconds(p.afterMs));
          link.send(p.bytes);
        }
        --sending;
      }));
      queue.erase(queue.begin());
    });
  }
  // Waits until every piece has been sent (on the clock, so that it moves on meanwhile).
  void finish() {
    while (sending > 0) WaitClock::sleepFor(std::chrono::milliseconds(1));
    std::vector<std::thread> running;
    {
      std::lock_guard lock(mutex);
      running.swap(senders);
    }
    for (std::thread& t : running) t.join();
  }
};

// On virtual time: the exchanges' pauses are asserted on the clock.
struct CommandProtocol : OnVirtualTime, PortFixture {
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
  bool wentOut = false;
  EXPECT_EQ(
      SendCommand(CurrentCommPort(), "wb?", PreferredExchange(), kCommandAttempts, {}, &wentOut),
      "01");
  EXPECT_TRUE(wentOut);
  const auto written = link->written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].bytes, "wb?");
  EXPECT_EQ(written[1].bytes, "\r");
  EXPECT_GE(written[1].at - written[0].at, std::chrono::milliseconds(1));
}

TEST_F(CommandProtocol, ReplyOnTheThirdAttemptCountsAndSilenceGivesEmpty) {
  radio->replies["qp1"] = {"", "qp1\r0", "qp1\r01\r>"};  // nothing, then no CR, then complete
  EXPECT_EQ(SendCommand(CurrentCommPort(), "qp1", PreferredExchange()), "01");

  const auto t = WaitClock::now();
  EXPECT_EQ(SendCommand(CurrentCommPort(), "sd?", PreferredExchange()), "");
  EXPECT_GE(MillisecondsSince(t), 3 * 152);
  EXPECT_LT(MillisecondsSince(t), 3 * 152 + 30);
  EXPECT_EQ(link->writtenText().substr(link->writtenText().size() - 12), "sd?\rsd?\rsd?\r");
}

TEST_F(CommandProtocol, LongRepliesAreCutAtFiftyBytes) {
  radio->replies["nm?"] = {"nm?\r" + std::string(45, 'A') + "\r>"};  // CR at byte 50: kept
  EXPECT_EQ(SendCommand(CurrentCommPort(), "nm?", PreferredExchange(), 1), std::string(45, 'A'));
  radio->replies["nm?"] = {"nm?\r" + std::string(46, 'A') + "\r>"};  // CR beyond 50
  EXPECT_EQ(SendCommand(CurrentCommPort(), "nm?", PreferredExchange(), 1), "");
}

TEST_F(CommandProtocol, VariantDecidesTheSeparatorAndErrorLevelTheLogging) {
  radio->replies["wb?"] = {"wb?\r01\r>", "wb?\r01\r>"};
  Prefs.IORadio = 1;
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "1");
  Prefs.IORadio = 0;
  Prefs.ErrorLevel = 11;
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "01");
  std::ifstream in("logfile.dat", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("wb?\r01\r>\r\n"), std::string::npos);
  EXPECT_EQ(log.find("wb?\r01\r>\r\nwb?"), std::string::npos) << "logged once";
}

TEST_F(CommandProtocol, RawWritesEndWithOneCr) {
  EXPECT_TRUE(WriteRawCommand(CurrentCommPort(), "m>"));
  EXPECT_TRUE(WriteEscapeByte(CurrentCommPort()));
  EXPECT_EQ(link->writtenText(), "m>\r\x1b");
}

// Once cancelled, by the port's cancel (Ctrl+C, the window's Cancel, a scan stopping a port) or
// by the caller's own check (a station stopping), the exchange writes nothing more: a repeated
// "m>" would reach a radio already out of configuration mode as data.
TEST_F(CommandProtocol, ACancelledExchangeSendsNothingMore) {
  for (const bool byPort : {true, false}) {
    SCOPED_TRACE(byPort ? "the port's cancel" : "the caller's check");
    CurrentCommPort().clearCancel();
    link->clearWritten();
    std::atomic<bool> stop{false};
    auto peer = std::make_shared<CancelOnFirstWrite>();
    peer->heard = [&] {
      if (byPort)
        CurrentCommPort().cancelReads();
      else
        stop = true;
    };
    link->setPeer(peer);
    bool wentOut = true;
    const std::string value = SendCommand(
        CurrentCommPort(), "m>", PreferredExchange(), kCommandAttempts, [&] { return stop.load(); },
        &wentOut);
    EXPECT_EQ(value, "");
    EXPECT_FALSE(wentOut) << "a command without its CR did not go out";
    ProcessEventsFor(50);
    EXPECT_EQ(link->writtenText(), "m>") << "the CR that was still to go is not sent either";
  }
  CurrentCommPort().clearCancel();
}

namespace {
struct FastReplies : CommandProtocol {
  void SetUp() override {
    CommandProtocol::SetUp();
    timed = std::make_shared<TimedRadio>();
    link->setPeer(timed);
  }
  void TearDown() override {
    timed->finish();
    CommandProtocol::TearDown();
  }
  // The value and how long the exchange took.
  std::pair<std::string, double> send(const std::string& command, const ExchangeSettings& how) {
    const auto t = WaitClock::now();
    std::string value = SendCommand(CurrentCommPort(), command, how);
    return {value, MillisecondsSince(t)};
  }
  std::shared_ptr<TimedRadio> timed;
};
}  // namespace

// Each reply shape once ended at the radio's prompt and once after the silence: both give the
// same value, and the fast one is done as soon as its value is in.
TEST_F(FastReplies, EndAsSoonAsTheValueIsInAndGiveWhatTheSilenceGives) {
  using Script = TimedRadio::Script;
  struct Row {
    const char* what;
    RadioVariant variant;
    std::vector<Script> attempts;
    std::string value;
    int fastMinMs, fastMaxMs;  // the fast exchange's time
  };
  const Row rows[] = {
      {"cut at its CR, the prompt 300 ms later",
       RadioVariant::Standard,
       {{{0, "wb?\r01\r"}, {300, ">"}}},
       "01",
       0,
       100},
      {"split across reads",
       RadioVariant::Standard,
       {{{0, "wb"}, {30, "?\r0"}, {30, "1\r>"}}},
       "01",
       60,
       160},
      {"the value's CR late, inside the silence",
       RadioVariant::Standard,
       {{{0, "wb?\r01"}, {130, "\r>"}}},
       "01",
       130,
       230},
      {"refusal", RadioVariant::Standard, {{{0, "wb?\rError\r>"}}}, "Error", 0, 100},
      {"two separator bytes", RadioVariant::IORadio, {{{0, "wb?\r\n01\r\n>"}}}, "01", 0, 100},
      {"no prompt at all", RadioVariant::Standard, {{{0, "wb?\r01\r"}}}, "01", 0, 100},
      {"stray bytes with a CR before a late echo",
       RadioVariant::Standard,
       {{{0, "abc\r>"}, {30, "wb?\r01\r>"}}},
       "01",
       30,
       130},
      {"no CR after the value: the silence ends it, the next attempt counts",
       RadioVariant::Standard,
       {{{0, "wb?\r0"}}, {{0, "wb?\r01\r>"}}},
       "01",
       150,
       300},
      {"silence: three attempts of 150 ms each", RadioVariant::Standard, {}, "", 3 * 152, 900},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const bool fast : {true, false}) {
      timed->replies["wb?"] = row.attempts;
      const auto [value, ms] = send("wb?", {row.variant, fast});
      EXPECT_EQ(value, row.value) << (fast ? "fast" : "after the silence");
      if (fast) {
        EXPECT_GE(ms, row.fastMinMs);
        EXPECT_LT(ms, row.fastMaxMs);
      }
      timed->finish();
      ResetReceiveBuffer();
    }
  }
}

TEST_F(FastReplies, APromptThatArrivesAfterTheCutIsSkippedByTheNextExchange) {
  timed->replies["wb?"] = {{{0, "wb?\r01\r"}, {20, ">"}}};
  timed->replies["wn?"] = {{{0, "wn?\r0A\r>"}}};
  const ExchangeSettings fast{RadioVariant::Standard, true};
  EXPECT_EQ(send("wb?", fast).first, "01");
  ProcessEventsFor(60);  // the prompt waits in the receive ring
  EXPECT_EQ(send("wn?", fast).first, "0A");
  EXPECT_EQ(link->writtenText(), "wb?\rwn?\r") << "one attempt each";
}

TEST_F(FastReplies, ThePreferenceChoosesTheModeOfTheWindowsExchanges) {
  timed->replies["wb?"] = {{{0, "wb?\r01\r"}, {300, ">"}}};
  Prefs.FastReplies = 1;
  const auto t = WaitClock::now();
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "01");
  EXPECT_LT(MillisecondsSince(t), 100);
}

// The prompt of a reply ended at its value waits for the next exchange. Read there, it must not
// move that exchange's value when the echo is damaged, nor take from its 50-byte limit: the fast
// reading gives what the silence gives.
TEST_F(FastReplies, TheStalePromptOfAFastReplyChangesNoLaterValue) {
  struct Row {
    const char* what;
    std::string prompt, reply, value;
  };
  const Row rows[] = {
      {"damaged echo", ">", "wn\r05\r>", "05"},
      {"damaged echo, the value refused", ">", "wn\rError\r>", "Error"},
      {"damaged echo after a two-byte prompt", "\n>", "wn\r05\r>", "05"},
      {"a reply that fills the limit", ">", "wn?\r" + std::string(45, 'A') + "\r>",
       std::string(45, 'A')},
      {"intact echo", ">", "wn?\r05\r>", "05"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const bool fast : {true, false}) {
      timed->replies["wb?"] = {{{0, "wb?\r01\r"}, {20, row.prompt}}};
      timed->replies["wn?"] = {{{0, row.reply}}};
      const ExchangeSettings how{RadioVariant::Standard, fast};
      EXPECT_EQ(send("wb?", how).first, "01");
      ProcessEventsFor(60);  // the prompt is in the receive ring before the next write
      EXPECT_EQ(send("wn?", how).first, row.value) << (fast ? "fast" : "after the silence");
      timed->finish();
      ResetReceiveBuffer();
      CurrentCommPort().setPromptOwed(false);
    }
  }
}
