// SPDX-License-Identifier: Apache-2.0
// The read-out into the configuration record on the open port, with no window at all.
#include "AfterOnClock.h"
#include "CommPort.h"
#include "CommandProtocol.h"
#include "PortFixture.h"
#include "PortReadout.h"
#include "Preferences.h"
#include "SimRadioPeer.h"

namespace {
// The read-out's waits run on virtual time; what cuts in comes on the clock too.
struct PortReadout : OnVirtualTime, PortFixture {
  void wake(const std::string& options) {
    link->setPeer(MakeSimRadio(options));
    ASSERT_TRUE(OpenCommPort("COM1"));
    DefaultCommSettings(CommSettings);
    ASSERT_NE(WakeRadio(CurrentCommPort(), WakeProfile::Dialog, PreferredExchange()).find("Error"),
              std::string::npos);
  }
};
}  // namespace

TEST_F(PortReadout, AFamily2RepeaterIsReadIntoTheRecord) {
  wake("model=3,unit=2,serial=0A1B2C");
  ASSERT_FALSE(SendCommand(CurrentCommPort(), "wo07", PreferredExchange()).empty());
  int steps = 0;
  RadioConfig c;
  const ReadoutResult r =
      ReadRadioOnPort(CurrentCommPort(), c, {[&] { ++steps; }, [] { return false; }}, Prefs);
  EXPECT_TRUE(r.usable());
  EXPECT_EQ(r.unread, 0);
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(c.RadioModel, 420);
  EXPECT_EQ(c.RadioFamily, 2);
  EXPECT_EQ(c.SerialNumber, "0A1B2C");
  EXPECT_EQ(c.unitType.confirmed, kRepeater);
  EXPECT_EQ(c.routerMode.edited, 0) << "Repeater Mode";
  EXPECT_EQ(c.repeaterNetwork.confirmed, 7);
  EXPECT_EQ(c.baudRate.confirmed, 9600);
  EXPECT_TRUE(c.configMode);
  EXPECT_FALSE(c.protocolMode.read) << "not asked of a family-2 radio";
  EXPECT_FALSE(AnyChanged(c));
  EXPECT_NE(link->writtenText().find("wa?\r"), std::string::npos);
  EXPECT_EQ(link->writtenText().find("sp?\r"), std::string::npos);
}

TEST_F(PortReadout, AnExchangeFromInsideTheReadoutsWaitsIsRefused) {
  wake("model=1,unit=0");
  int refused = 0, tries = 0;
  RadioConfig c;
  ReadoutResult r;
  {
    // A timer cutting in every 20 ms while the read-out waits for the radio's replies.
    const AfterOnClock timer(
        20,
        [&] {
          ++tries;
          if (SendCommand(CurrentCommPort(), "zb01", PreferredExchange()).empty() &&
              !WriteRawCommand(CurrentCommPort(), "zb01"))
            ++refused;
        },
        AfterOnClock::Repeat::Every);
    r = ReadRadioOnPort(CurrentCommPort(), c, {}, Prefs);
  }
  EXPECT_TRUE(r.usable());
  EXPECT_EQ(link->writtenText().find("zb01"), std::string::npos) << "never on the wire";
  EXPECT_GT(tries, 10);
  EXPECT_EQ(refused, tries);
}

TEST_F(PortReadout, AnExchangeFromInsideAHeldWriteIsRefused) {
  wake("model=1,unit=0");
  // CTS off holds the command's write (CTS flow control) while window events run; CTS comes
  // back after 300 ms. A timer cutting in meanwhile must find the line busy.
  link->setCts(false);
  int refused = 0, tries = 0;
  std::string value;
  {
    const AfterOnClock cutIn(
        20,
        [&] {
          ++tries;
          if (SendCommand(CurrentCommPort(), "zb01", PreferredExchange()).empty()) ++refused;
        },
        AfterOnClock::Repeat::Every);
    const AfterOnClock ctsBack(300, [&] { link->setCts(true); });
    value = SendCommand(CurrentCommPort(), "zb?", PreferredExchange());
  }
  EXPECT_FALSE(value.empty());
  EXPECT_EQ(link->writtenText().find("zb01"), std::string::npos) << "never on the wire";
  EXPECT_GT(tries, 5);
  EXPECT_EQ(refused, tries);
}
