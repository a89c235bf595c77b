// SPDX-License-Identifier: Apache-2.0
// Which line reports say the radio behind a slot went, and that the first sign cuts the port's
// waits.
#include <gtest/gtest.h>

#include "CommPort.h"
#include "SlotPresence.h"

// A CTS drop while the program moves its own line is not a loss, nor is a DCD drop then, though
// DSR or every line dropping still is.
TEST(SlotPresence, ALineGoingOffIsTheRadioGoneUnlessTheProgramMovedItOrItIsThePartnersLink) {
  struct Case {
    const char* what;
    unsigned mask;
    ModemLines after;
    bool ownLineMoves;
    bool gone;
  };
  const Case cases[] = {
      {"DSR off", EV_DSR, {true, false, true}, false, true},
      {"DSR off during the CTS check", EV_DSR, {true, false, true}, true, true},
      {"CTS off", EV_CTS, {false, true, true}, false, true},
      {"CTS off during the CTS check", EV_CTS, {false, true, true}, true, false},
      {"everything off at once", EV_CTS | EV_DSR | EV_RLSD, {}, false, true},
      {"everything off during the CTS check", EV_CTS | EV_DSR | EV_RLSD, {}, true, true},
      {"DCD off, the radio's lines on", EV_RLSD, {true, true, false}, false, false},
      {"DCD off, the last line", EV_RLSD, {}, false, true},
      {"DCD off, the last line, in the read-out", EV_RLSD, {}, true, false},
      {"lines coming on", EV_CTS | EV_DSR, {true, true, false}, false, false},
      {"no change", 0, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A non-empty result is the reason the radio is taken as gone.
    EXPECT_EQ(!LineDropOf(c.mask, c.after, c.ownLineMoves).isEmpty(), c.gone);
  }
}

TEST(SlotPresence, TheFirstSignCancelsThePortsWaitsAndANewUnitStartsPresent) {
  CommPort port;
  SlotPresence presence;
  presence.watch(&port);
  presence.setOwnLineMoves(false);
  // The first reading after the port opened is no change.
  presence.lineEvent(EV_DSR, {}, true);
  EXPECT_TRUE(presence.gone().isEmpty());
  EXPECT_FALSE(port.cancelled());

  presence.lineEvent(EV_DSR, {}, false);
  // After DSR drops and an exchange goes unanswered, gone names DSR and the watched port's waits
  // are cancelled.
  presence.unanswered();
  EXPECT_EQ(presence.gone(), "DSR went off");
  EXPECT_TRUE(port.cancelled());

  port.clearCancel();
  // Watching nullptr detaches the port and clears the gone reason.
  presence.watch(nullptr);
  EXPECT_TRUE(presence.gone().isEmpty());
  // Unplugging still records a reason, but no port is cancelled since none is watched.
  presence.unplugged();
  EXPECT_EQ(presence.gone(), "adapter unplugged");
  EXPECT_FALSE(port.cancelled()) << "a port no longer watched is left alone";
}
