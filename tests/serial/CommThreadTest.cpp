// The port layer through the simulated backend: reading, writing, settings, faults.
#include <QElapsedTimer>

#include "PortFixture.h"

using CommThread = PortFixture;

TEST_F(CommThread, ReadReturnsAsSoonAsTheAskedBytesArrive) {
  ASSERT_TRUE(OpenWithThread());
  link->send("abc");
  char buffer[8];
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ReadCommData(1, 1000, false, buffer), 1);
  EXPECT_LT(t.elapsed(), 500);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(ReadCommData(5, 150, false, buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
}

TEST_F(CommThread, ReadEndsAfterTheIdleTimeWithNothingReceived) {
  ASSERT_TRUE(OpenWithThread());
  char buffer[8];
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ReadCommData(5, 150, true, buffer), 0);
  EXPECT_GE(t.elapsed(), 150);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(CommThread, TextModeDropsNulsWhichStillRestartTheIdleTime) {
  ASSERT_TRUE(OpenWithThread());
  link->send(std::string("O\0\0K", 4));
  char buffer[8];
  EXPECT_EQ(ReadCommData(5, 150, true, buffer), 2);
  EXPECT_STREQ(buffer, "OK");

  // A trickle closer together than the idle time keeps the read going for
  // longer than one idle time. The gaps are far below the idle time so that a
  // busy machine's late wake-ups do not end the read early.
  const std::string text = "123456789012";
  std::thread trickle([this, &text] {
    for (char c : text) {
      QThread::msleep(25);
      link->send(std::string(1, c));
    }
  });
  char longer[16];
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(ReadCommData(12, 250, false, longer), 12);
  EXPECT_GT(t.elapsed(), 250) << "the read outlasted one idle time";
  trickle.join();
  EXPECT_EQ(std::string(longer, 12), text);
}

TEST_F(CommThread, WriteReachesThePeerOrFailsAfter2000ms) {
  ASSERT_TRUE(OpenWithThread());
  EXPECT_TRUE(WriteCommData("wb?\r", 4));
  EXPECT_EQ(peer->got(), "wb?\r");

  link->stallWrites(true);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(WriteCommData("held", 4));
  EXPECT_GE(t.elapsed(), 2000);
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_TRUE(MessageBoxScript::shown().empty()) << "a write that times out shows nothing";
  link->stallWrites(false);
  ProcessEventsFor(50);
  EXPECT_EQ(peer->got(), "wb?\r") << "a write that failed does not go out later";
}

TEST_F(CommThread, RefusedSettingsKeepThePortAsItWas) {
  ASSERT_TRUE(OpenWithThread());
  CommSettingsRecord dcb;
  ASSERT_TRUE(GetCommState(dcb));
  dcb.BaudRate = 19200;
  ASSERT_TRUE(SetCommState(dcb));
  for (auto change : {+[](CommSettingsRecord& d) { d.ByteSize = 9; },
                      +[](CommSettingsRecord& d) { d.StopBits = ONE5STOPBITS; },
                      +[](CommSettingsRecord& d) { d.Parity = MARKPARITY; },
                      +[](CommSettingsRecord& d) { d.Parity = SPACEPARITY; }}) {
    CommSettingsRecord refused = dcb;
    change(refused);
    EXPECT_FALSE(SetCommState(refused));
    EXPECT_EQ(LastSystemError(), "The parameter is incorrect.");
    CommSettingsRecord now;
    ASSERT_TRUE(GetCommState(now));
    EXPECT_EQ(now, dcb);
    EXPECT_EQ(link->settings().dataBits, 8);
    EXPECT_EQ(link->settings().baudRate, 19200u);
  }
  link->failSettings("The device does not recognize the command.");
  dcb.BaudRate = 4800;
  EXPECT_FALSE(SetCommState(dcb));
  ShowSystemError("Error changing BaudRate", "BaudRate Error");
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Error");
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "The device does not recognize the command.");
}

TEST_F(CommThread, MissingAndBusyPortsDoNotOpen) {
  EXPECT_FALSE(OpenCommPort("COM2"));
  EXPECT_EQ(LastSystemError(), "The system cannot find the file specified.");
  EXPECT_FALSE(CommHandleValid());
  link->setBusy(true);
  EXPECT_FALSE(OpenCommPort("COM1"));
  EXPECT_EQ(LastSystemError(), "Access is denied.");
  EXPECT_FALSE(CommHandleValid());
  link->setBusy(false);
  EXPECT_TRUE(OpenCommPort("COM1"));
  EXPECT_EQ(CommPortName(), "COM1");
}

TEST_F(CommThread, HangUpShowsOneBoxClosesThePortAndEndsTheThread) {
  ASSERT_TRUE(OpenWithThread());
  ASSERT_TRUE(CommThreadRunning());
  link->hangUp();
  ASSERT_TRUE(WaitUntil([] { return !CommHandleValid(); }));
  ProcessEventsFor(200);
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Error reading comm port data.");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Comm Port Read Problem");
  EXPECT_FALSE(CommThreadRunning());
  EXPECT_FALSE(WriteCommData("x", 1));
}

TEST_F(CommThread, StopEventEndsReceivingButKeepsThePortOpen) {
  ASSERT_TRUE(OpenWithThread());
  SignalCommStopEvent();
  link->send("late");
  ProcessEventsFor(100);
  EXPECT_TRUE(ReceiveBuffer.empty());
  EXPECT_TRUE(CommHandleValid());
  // A new receive thread picks up what waited on the port.
  ASSERT_TRUE(StartCommThread());
  char buffer[8];
  EXPECT_EQ(ReadCommData(4, 300, false, buffer), 4);
}

TEST_F(CommThread, SettingsDriveDtrAndRtsAsTheirControlModesSay) {
  ASSERT_TRUE(OpenWithThread());
  EXPECT_TRUE(link->dtr());
  EXPECT_TRUE(link->rts());
  ASSERT_TRUE(EscapeCommFunction(CLRDTR));
  EXPECT_FALSE(link->dtr());
  ASSERT_TRUE(EscapeCommFunction(CLRRTS));
  EXPECT_FALSE(link->rts());
  ASSERT_TRUE(EscapeCommFunction(SETRTS));
  EXPECT_TRUE(link->rts());
  link->setLines({true, false, true});
  uint32_t status = 0;
  ASSERT_TRUE(GetCommModemStatus(status));
  EXPECT_EQ(status, MS_CTS_ON | MS_RLSD_ON);
}

TEST_F(CommThread, OverfullRingKeepsItsOldestBytesAndCountsTheRest) {
  ASSERT_TRUE(OpenWithThread());
  const uint64_t droppedBefore = ReceiveOverrunBytes();
  link->send(std::string(70000, 'z'));
  EXPECT_TRUE(WaitUntil([&] { return ReceiveOverrunBytes() - droppedBefore == 70000u - 65535u; }));
  EXPECT_EQ(ReceiveBuffer.pending(), 65535u);
  EXPECT_EQ(ReceiveBuffer.front(), 'z');
}
