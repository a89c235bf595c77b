// SPDX-License-Identifier: Apache-2.0
// The read-out into the configuration record on the open port, with no window at all.
#include <QTimer>

#include "CommPort.h"
#include "CommandProtocol.h"
#include "PortFixture.h"
#include "PortReadout.h"
#include "Preferences.h"
#include "SimRadioPeer.h"

namespace {
struct PortReadout : PortFixture {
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
  // A timer cutting in while the read-out waits for the radio's replies.
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++tries;
    if (SendCommand(CurrentCommPort(), "zb01", PreferredExchange()).empty() &&
        !WriteRawCommand(CurrentCommPort(), "zb01"))
      ++refused;
  });
  timer.start();
  RadioConfig c;
  const ReadoutResult r = ReadRadioOnPort(CurrentCommPort(), c, {}, Prefs);
  timer.stop();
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
  QTimer cutIn;
  cutIn.setInterval(20);
  QObject::connect(&cutIn, &QTimer::timeout, [&] {
    ++tries;
    if (SendCommand(CurrentCommPort(), "zb01", PreferredExchange()).empty()) ++refused;
  });
  QTimer::singleShot(300, [&] { link->setCts(true); });
  cutIn.start();
  const std::string value = SendCommand(CurrentCommPort(), "zb?", PreferredExchange());
  cutIn.stop();
  EXPECT_FALSE(value.empty());
  EXPECT_EQ(link->writtenText().find("zb01"), std::string::npos) << "never on the wire";
  EXPECT_GT(tries, 5);
  EXPECT_EQ(refused, tries);
}
