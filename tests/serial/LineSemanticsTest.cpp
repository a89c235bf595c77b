// SPDX-License-Identifier: Apache-2.0
// The Win32 meaning of the line settings, carried out by the port layer the same way for both
// backends. Each case runs against the simulated port and against the real backend on a
// pseudo-terminal where the backend allows it. A pseudo-terminal has no modem lines: the cases
// that need them run on the simulated port only, and on the pseudo-terminal the port layer
// must neither hold writes nor discard input for lines it cannot see.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>

#include "PortFixture.h"

namespace {

// The far end of the line, as a test drives it.
class FarEnd {
 public:
  virtual ~FarEnd() = default;
  virtual std::string comportsLine() const = 0;
  virtual void send(const std::string& bytes) = 0;
  // What has arrived from the program so far.
  virtual std::string received() = 0;
  virtual void setLines(ModemLines) {}
  virtual bool rts() const { return false; }
};

class SimulatedEnd : public FarEnd {
 public:
  SimulatedEnd(std::shared_ptr<SimLink> link, std::shared_ptr<RecordingPeer> peer)
      : link_(std::move(link)), peer_(std::move(peer)) {}
  std::string comportsLine() const override { return "COM1=sim\n"; }
  void send(const std::string& bytes) override { link_->send(bytes); }
  std::string received() override { return peer_->got(); }
  void setLines(ModemLines lines) override { link_->setLines(lines); }
  bool rts() const override { return link_->rts(); }

 private:
  std::shared_ptr<SimLink> link_;
  std::shared_ptr<RecordingPeer> peer_;
};

class PseudoTerminalEnd : public FarEnd {
 public:
  PseudoTerminalEnd() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slave_ = ptsname(master_);
  }
  ~PseudoTerminalEnd() override {
    if (master_ >= 0) ::close(master_);
  }
  std::string comportsLine() const override { return "COM1=" + slave_ + "\n"; }
  void send(const std::string& bytes) override {
    EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string received() override {
    char buffer[256];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
      got_.append(buffer, static_cast<std::size_t>(n));
    return got_;
  }

 private:
  int master_ = -1;
  std::string slave_;
  std::string got_;
};

// The simulated port runs on virtual time, so its pauses are asserted on the clock; the
// pseudo-terminal's far end lives on real time.
struct Contract : PortFixture, testing::WithParamInterface<const char*> {
  void SetUp() override {
    if (std::string(GetParam()) == "simulated") {
      time.emplace();
      WaitClock::takePart();  // the clock stands still while this thread is busy
    }
    PortFixture::SetUp();
    if (time)
      end = std::make_unique<SimulatedEnd>(link, peer);
    else
      end = std::make_unique<PseudoTerminalEnd>();
    useComports(end->comportsLine());
  }
  // Opens COM1 with the defaults changed by `change`, and starts receiving.
  bool open(void (*change)(CommSettingsRecord&) = nullptr) {
    if (!OpenCommPort("COM1")) return false;
    DefaultCommSettings(CommSettings);
    if (change) change(CommSettings);
    return SetCommState(CommSettings) && StartCommThread();
  }
  bool receivedBecomes(const std::string& text) {
    return WaitUntil([&] { return end->received() == text; });
  }
  std::optional<VirtualTime> time;
  std::unique_ptr<FarEnd> end;
};

// The cases on modem lines run where there are modem lines to drive.
using ContractOnModemLines = Contract;
using ContractWithoutModemLines = Contract;
const auto backendName = [](const auto& info) { return std::string(info.param); };
INSTANTIATE_TEST_SUITE_P(CommThread, Contract, testing::Values("simulated", "pseudoterminal"),
                         backendName);
INSTANTIATE_TEST_SUITE_P(CommThread, ContractOnModemLines, testing::Values("simulated"),
                         backendName);
INSTANTIATE_TEST_SUITE_P(CommThread, ContractWithoutModemLines, testing::Values("pseudoterminal"),
                         backendName);

TEST_P(Contract, BytesTravelBothWaysAndAWriteIsDoneWhenTheyHaveLeft) {
  ASSERT_TRUE(open()) << LastSystemError().toStdString();
  end->send("hello\r");
  char buffer[16];
  ASSERT_EQ(ReadCommData(6, 1000, true, buffer), 6);
  EXPECT_STREQ(buffer, "hello\r");
  ASSERT_TRUE(WriteCommData("wb?\r", 4));
  EXPECT_TRUE(receivedBecomes("wb?\r"));
  EXPECT_TRUE(WriteCommData("", 0)) << "an empty write is done at once";
}

TEST_P(ContractOnModemLines, OutputFlowHoldsAWriteWhileItsLineIsOffAndFailsItAfter2000ms) {
  struct Row {
    const char* what;
    void (*settings)(CommSettingsRecord&);
    ModemLines lines;
  };
  const Row rows[] = {
      {"CTS flow, CTS off", nullptr, {false, true, false}},
      {"DSR flow, DSR off",
       [](CommSettingsRecord& d) { d.fOutxCtsFlow = 0, d.fOutxDsrFlow = 1, d.fDsrSensitivity = 0; },
       {true, false, false}},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(open(row.settings)) << row.what;
    end->setLines(row.lines);
    const auto t = WaitClock::now();
    EXPECT_FALSE(WriteCommData("held", 4)) << row.what;
    EXPECT_GE(MillisecondsSince(t), 2000) << row.what;
    EXPECT_LT(MillisecondsSince(t), 2020) << row.what;
    end->setLines({true, true, false});
    ProcessEventsFor(100);
    EXPECT_EQ(end->received(), "") << row.what << ": a failed write does not go out later";
    EXPECT_TRUE(MessageBoxScript::shown().empty()) << row.what << ": a held write shows nothing";
    CloseCommPort();
  }
}

TEST_P(ContractOnModemLines, AWriteGoesOutWhenItsFlowLineIsOnOrNotObeyed) {
  ASSERT_TRUE(open());
  EXPECT_TRUE(WriteCommData("on", 2)) << "CTS on lets it through";
  end->setLines({false, true, false});
  std::thread raise = StartClockThread([this] {
    WaitClock::sleepFor(std::chrono::milliseconds(300));
    end->setLines({true, true, false});
  });
  const auto t = WaitClock::now();
  EXPECT_TRUE(WriteCommData("late", 4)) << "held until CTS rose, then sent";
  raise.join();
  EXPECT_GE(MillisecondsSince(t), 300);
  EXPECT_LT(MillisecondsSince(t), 320);
  CloseCommPort();

  ASSERT_TRUE(open([](CommSettingsRecord& d) { d.fOutxCtsFlow = 0; }));
  end->setLines({false, true, false});
  EXPECT_TRUE(WriteCommData("free", 4)) << "CTS not obeyed";
  EXPECT_TRUE(receivedBecomes("onlatefree"));
}

TEST_P(ContractWithoutModemLines, NothingIsHeldOrDiscarded) {
  ASSERT_TRUE(open());  // CTS flow and DSR sensitivity on, as by default
  uint32_t status = 0;
  EXPECT_FALSE(GetCommModemStatus(status)) << "the status read fails, as the system reports it";
  end->send("in");
  char buffer[8];
  EXPECT_EQ(ReadCommData(2, 1000, false, buffer), 2);
  EXPECT_TRUE(WriteCommData("out", 3));
  EXPECT_TRUE(receivedBecomes("out"));
  EXPECT_FALSE(EscapeCommFunction(CLRRTS)) << "no RTS to drive, and it says so";
}

TEST_P(ContractOnModemLines, RtsIsTheProgramsToDriveUnderCtsFlow) {
  ASSERT_TRUE(open());
  ASSERT_EQ(CommSettings.fOutxCtsFlow, 1);
  EXPECT_TRUE(end->rts());
  ASSERT_TRUE(EscapeCommFunction(CLRRTS));
  EXPECT_FALSE(end->rts());
  ASSERT_TRUE(EscapeCommFunction(SETRTS));
  EXPECT_TRUE(end->rts());
  CloseCommPort();

  ASSERT_TRUE(open([](CommSettingsRecord& d) { d.fRtsControl = 2; }));  // handshake
  EXPECT_TRUE(end->rts());
  EXPECT_FALSE(EscapeCommFunction(CLRRTS)) << "the line belongs to the driver";
  EXPECT_EQ(LastSystemError(), "The parameter is incorrect.");
  EXPECT_TRUE(end->rts());
}

TEST_P(ContractOnModemLines, RtsToggleRaisesRtsForTheDurationOfAWrite) {
  struct RtsAtReceive : RecordingPeer {
    std::vector<bool> rtsSeen;
    void receive(SimLink& l, const std::string& bytes, const LineSettings& at) override {
      rtsSeen.push_back(l.rts());
      RecordingPeer::receive(l, bytes, at);
    }
  };
  auto watching = std::make_shared<RtsAtReceive>();
  link->setPeer(watching);
  ASSERT_TRUE(open([](CommSettingsRecord& d) { d.fRtsControl = 3; }));
  EXPECT_FALSE(end->rts());
  ASSERT_TRUE(WriteCommData("a", 1));
  ASSERT_TRUE(WriteCommData("b", 1));
  EXPECT_EQ(watching->rtsSeen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(end->rts());
}

TEST_P(ContractOnModemLines, DsrSensitivityDiscardsInputWhileDsrIsOff) {
  struct Row {
    const char* what;
    uint8_t sensitivity;
    bool dsr;
    int kept;
  };
  const Row rows[] = {
      {"sensitive, DSR off", 1, false, 0},
      {"sensitive, DSR on", 1, true, 3},
      {"not sensitive, DSR off", 0, false, 3},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(open());
    CommSettings.fDsrSensitivity = row.sensitivity;
    ASSERT_TRUE(SetCommState(CommSettings));
    end->setLines({true, row.dsr, false});
    end->send("abc");
    char buffer[8];
    EXPECT_EQ(ReadCommData(3, 300, false, buffer), row.kept) << row.what;
    CloseCommPort();
  }
}

TEST_P(ContractOnModemLines, EveryPulseOfAModemLineIsReported) {
  int ctsRises = 0, dcdRises = 0;
  ModemLines last;
  const int id = AddCommListener({[&](unsigned mask, ModemLines lines, bool initial) {
                                    last = lines;
                                    if (initial) return;
                                    if ((mask & EV_CTS) && lines.cts) ++ctsRises;
                                    if ((mask & EV_RLSD) && lines.dcd) ++dcdRises;
                                  },
                                  nullptr});
  ASSERT_TRUE(open());
  ProcessEventsFor(50);
  // Faster than any window event: the worker may look only once, after the last change.
  for (bool cts : {false, true, false, true}) end->setLines({cts, true, false});
  for (bool dcd : {true, false, true, false, true, false}) end->setLines({true, true, dcd});
  EXPECT_TRUE(WaitUntil([&] { return ctsRises == 2 && dcdRises == 3; }))
      << ctsRises << " " << dcdRises;
  ProcessEventsFor(100);
  EXPECT_EQ(ctsRises, 2) << "CTS off, on, off, on";
  EXPECT_EQ(dcdRises, 3);
  EXPECT_EQ(last, (ModemLines{true, true, false}));
  RemoveCommListener(id);
}

}  // namespace
