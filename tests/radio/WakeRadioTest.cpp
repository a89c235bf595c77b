// SPDX-License-Identifier: Apache-2.0
// Waking the simulated radio, in-process and through radiosim on a pseudo-terminal with the
// real serial backend.
#include <atomic>

#include "CancelOnFirstWrite.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "Discovery.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "RadiosimProcess.h"
#include "SimRadioPeer.h"

namespace {
// The simulated radio and the wake-up's pauses run on virtual time, radiosim on real time.
struct WakeRadioSim : OnVirtualTime, PortFixture {
  PrefsGuard prefs;
  // Opens COM1 at the given line settings the way the start-up scan does.
  void openAt(uint32_t rate) {
    ASSERT_TRUE(OpenCommPort("COM1"));
    DefaultCommSettings(CommSettings);
    CommSettings.BaudRate = rate;
    ASSERT_TRUE(SetCommState(CommSettings));
    ResetReceiveBuffer();
    ASSERT_TRUE(StartCommThread());
  }
  void useRadio(const std::string& options, RadioVariant variant) {
    link->setPeer(MakeSimRadio(options));
    Prefs.IORadio = variant == RadioVariant::IORadio;
    Prefs.SEM = variant == RadioVariant::SEM;
  }
};

struct Case {
  const char* what;
  const char* options;
  RadioVariant variant;
  uint32_t radioRate;
};
const Case kVariants[] = {
    {"standard", "", RadioVariant::Standard, 9600},
    {"IORadio", "variant=ioradio", RadioVariant::IORadio, 38400},
    {"SEM", "variant=sem", RadioVariant::SEM, 38400},
};
}  // namespace

TEST_F(WakeRadioSim, EveryVariantAndProfileWakesTheRadioOnlyAtItsRate) {
  for (const Case& c : kVariants) {
    for (WakeProfile profile : {WakeProfile::Scan, WakeProfile::Dialog}) {
      for (uint32_t rate : {c.radioRate, 19200u}) {
        SimLink::resetAll();
        link = SimLink::forPort("COM1");
        useRadio(c.options, c.variant);
        if (profile == WakeProfile::Scan) {
          openAt(rate);
        } else {
          ASSERT_TRUE(OpenCommPort("COM1"));
          DefaultCommSettings(CommSettings);
          CommSettings.BaudRate = rate;
        }
        const std::string reply = WakeRadio(CurrentCommPort(), profile, PreferredExchange());
        const bool atRadioRate = rate == c.radioRate;
        EXPECT_EQ(reply.find("Error") != std::string::npos, atRadioRate)
            << c.what << (profile == WakeProfile::Scan ? " scan " : " dialog ") << rate
            << " reply: " << reply;
        if (atRadioRate && profile == WakeProfile::Scan) {
          EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()).empty(), false)
              << c.what;
        }
        CloseCommPort();
      }
    }
  }
}

TEST_F(WakeRadioSim, ScanProfileWireTrafficAndPauses) {
  useRadio("", RadioVariant::Standard);
  openAt(9600);
  link->clearWritten();
  const auto start = SimLink::Clock::now();
  const std::string reply = WakeRadio(CurrentCommPort(), WakeProfile::Scan, PreferredExchange());
  ASSERT_NE(reply.find("Error"), std::string::npos);
  const auto w = link->written();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].bytes, ":krx6310");
  EXPECT_EQ(w[1].bytes, ":krx6310");
  EXPECT_EQ(w[2].bytes, "\r");
  using ms = std::chrono::milliseconds;
  const auto after = [&](SimLink::Clock::time_point t) {
    return std::chrono::duration_cast<ms>(t - start).count();
  };
  // Each pause is kept in full, and no longer (on the clock).
  EXPECT_GE(after(w[0].at), 800) << "DTR off 250 ms, then on 550 ms";
  EXPECT_LT(after(w[0].at), 820);
  for (int i : {1, 2}) {
    const auto gap = after(w[i].at) - after(w[i - 1].at);
    EXPECT_GE(gap, 400) << "write " << i;
    EXPECT_LT(gap, 420) << "write " << i;
  }
}

// A wake-up cancelled after its first write, by the port's cancel or by the caller's check,
// writes nothing more in either profile and brings no reply.
TEST_F(WakeRadioSim, ACancelledWakeUpWritesNothingMore) {
  for (WakeProfile profile : {WakeProfile::Scan, WakeProfile::Dialog}) {
    for (const bool byPort : {true, false}) {
      SCOPED_TRACE(std::string(profile == WakeProfile::Scan ? "scan, " : "dialog, ") +
                   (byPort ? "the port's cancel" : "the caller's check"));
      std::atomic<bool> stop{false};
      auto peer = std::make_shared<CancelOnFirstWrite>();
      peer->heard = [&] {
        if (byPort)
          CurrentCommPort().cancelReads();
        else
          stop = true;
      };
      link->setPeer(peer);
      openAt(9600);
      link->clearWritten();
      const std::string reply =
          WakeRadio(CurrentCommPort(), profile, PreferredExchange(), [&] { return stop.load(); });
      EXPECT_EQ(reply, "");
      EXPECT_EQ(link->writtenText(), ":krx6310");
      CloseCommPort();
      CurrentCommPort().clearCancel();
    }
  }
}

// The scan of a port stopped through the port alone (Ctrl+C, a scan of every port at once that
// no longer needs it) tries no further parity or rate.
TEST_F(WakeRadioSim, AScanCancelledThroughItsPortTriesNothingMore) {
  CommPort port;
  auto peer = std::make_shared<CancelOnFirstWrite>();
  peer->heard = [&] { port.cancelReads(); };
  link->setPeer(peer);
  DiscoveryInputs inputs;
  inputs.setupLoaded = true;
  inputs.rates = {"19200", "38400"};
  FoundRadio found;
  EXPECT_EQ(ScanPortRates(port, "COM1", 8, inputs, DiscoveryLink{}, found), ScanEnd::Cancelled);
  EXPECT_FALSE(port.valid());
  EXPECT_EQ(link->writtenText(), ":krx6310");
}

// The scan ends as it does when the port's own thread cannot start, so the command line exits
// with 71 and the window shows its box.
TEST_F(WakeRadioSim, AScanWhoseLineWatcherCannotStartEndsAsAThreadFailure) {
  link->failLineWatcher(true);
  CommPort port;
  DiscoveryInputs inputs;
  inputs.setupLoaded = true;
  FoundRadio found;
  EXPECT_EQ(ScanPortRates(port, "COM1", 8, inputs, DiscoveryLink{}, found), ScanEnd::ThreadFailed);
  EXPECT_TRUE(link->written().empty());
}

TEST_F(WakeRadioSim, VerifiedWriteAndStoreGoThroughSendCommand) {
  useRadio("", RadioVariant::Standard);
  openAt(9600);
  ASSERT_NE(WakeRadio(CurrentCommPort(), WakeProfile::Scan, PreferredExchange()).find("Error"),
            std::string::npos);
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb0", PreferredExchange()), "0");
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "00");
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb1", PreferredExchange()), "1");
  EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "01");
  EXPECT_EQ(SendCommand(CurrentCommPort(), "zz?", PreferredExchange()), "Error");
}

TEST_F(WakeRadioSim, RadiosimIsFoundAndAnswersThroughTheRealBackend) {
  time.reset();
  RadiosimProcess radiosim;
  ASSERT_FALSE(radiosim.path().empty());
  useComports("COM2=" + radiosim.path() + "\n");
  for (uint32_t rate : {19200u, 9600u}) {
    ASSERT_TRUE(OpenCommPort("COM2")) << LastSystemError().toStdString();
    DefaultCommSettings(CommSettings);
    CommSettings.BaudRate = rate;
    ASSERT_TRUE(SetCommState(CommSettings));
    ResetReceiveBuffer();
    ASSERT_TRUE(StartCommThread());
    const std::string reply = WakeRadio(CurrentCommPort(), WakeProfile::Scan, PreferredExchange());
    EXPECT_EQ(reply.find("Error") != std::string::npos, rate == 9600) << rate << ": " << reply;
    if (rate == 9600) {
      EXPECT_EQ(SendCommand(CurrentCommPort(), "wb1", PreferredExchange()), "1");
      EXPECT_EQ(SendCommand(CurrentCommPort(), "wb?", PreferredExchange()), "01");
    }
    CloseCommPort();
  }
}
