// SPDX-License-Identifier: Apache-2.0
// The port layer through the simulated backend: reading, writing, settings, faults.
#include <QDir>
#include <QFile>
#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "NoNewThreads.h"
#include "PortFixture.h"

// The port's waits run on virtual time: every pause below is asserted on the clock.
struct CommThread : PortFixture {
  std::optional<VirtualTime> time{std::in_place};
};

TEST_F(CommThread, ReadReturnsAsSoonAsTheAskedBytesArrive) {
  ASSERT_TRUE(OpenWithThread());
  link->send("abc");
  char buffer[8];
  const auto t = WaitClock::now();
  EXPECT_EQ(ReadCommData(1, 1000, false, buffer), 1);
  EXPECT_LT(MillisecondsSince(t), 500);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(ReadCommData(5, 150, false, buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
}

TEST_F(CommThread, ReadEndsAfterTheIdleTimeWithNothingReceived) {
  ASSERT_TRUE(OpenWithThread());
  char buffer[8];
  const auto t = WaitClock::now();
  EXPECT_EQ(ReadCommData(5, 150, true, buffer), 0);
  EXPECT_GE(MillisecondsSince(t), 150);
  EXPECT_LT(MillisecondsSince(t), 160) << "the read ends with its idle time";
  EXPECT_EQ(buffer[0], 0);
}

// A reader that a loaded machine wakes after its idle time has passed still takes the bytes
// that came meanwhile: here they land just as the idle time ends, while it looks away.
TEST_F(CommThread, BytesThatCameWhileTheReaderWasLateAreTaken) {
  ASSERT_TRUE(OpenWithThread());
  const auto start = WaitClock::now();
  bool came = false;
  SetReadCancelCheck([&] {
    if (!came && MillisecondsSince(start) >= 150) {
      came = true;
      const uint8_t late[] = {'O', 'K'};
      ReceiveBuffer.push(late, 2);
    }
    return false;
  });
  char buffer[8];
  EXPECT_EQ(ReadCommData(5, 150, true, buffer), 2);
  SetReadCancelCheck(nullptr);
  EXPECT_STREQ(buffer, "OK");
  EXPECT_EQ(MillisecondsSince(start), 300) << "their arrival restarted the idle time";
}

TEST_F(CommThread, TextModeDropsNulsWhichDoNotRestartTheIdleTime) {
  ASSERT_TRUE(OpenWithThread());
  link->send(std::string("O\0\0K", 4));
  char buffer[8];
  EXPECT_EQ(ReadCommData(5, 150, true, buffer), 2);
  EXPECT_STREQ(buffer, "OK");

  // A trickle closer together than the idle time keeps the read going for longer than one idle
  // time; a trickle of NULs does not.
  struct Row {
    const char* what;
    char byte;
    bool textMode;
    int count;
    bool outlasts;
  };
  const Row rows[] = {
      {"letters", 'x', true, 12, true},
      {"NULs in text mode", 0, true, 0, false},
      {"NULs as binary data", 0, false, 12, true},
  };
  for (const Row& row : rows) {
    ProcessEventsFor(50);  // the last byte of the row before may still be on its way
    ResetReceiveBuffer();
    std::atomic<bool> stop{false};
    std::thread trickle = StartClockThread([&] {
      for (int i = 0; i < 40 && !stop; ++i) {
        WaitClock::sleepFor(std::chrono::milliseconds(25));
        link->send(std::string(1, row.byte));
      }
    });
    char got[16];
    const auto t = WaitClock::now();
    EXPECT_EQ(ReadCommData(12, 250, row.textMode, got), row.count) << row.what;
    const double took = MillisecondsSince(t);
    stop = true;
    trickle.join();
    if (row.outlasts)
      EXPECT_GE(took, 12 * 25) << row.what << ": the read outlasted one idle time";
    else
      EXPECT_LT(took, 260) << row.what << ": the read ended one idle time after it began";
  }
}

TEST_F(CommThread, ACancelledReadReturnsAtOnceUntilTheCancelIsCleared) {
  ASSERT_TRUE(OpenWithThread());
  link->send("ab");
  // Both bytes in the ring before the read begins: the cancel must keep what had arrived.
  ASSERT_TRUE(WaitUntil([] { return ReceiveBuffer.pending() == 2; }));
  char buffer[8];
  std::thread canceller = StartClockThread([] {
    WaitClock::sleepFor(std::chrono::milliseconds(100));
    CancelCommRead();
  });
  auto t = WaitClock::now();
  EXPECT_EQ(ReadCommData(5, 5000, true, buffer), 2) << "what had arrived is kept";
  EXPECT_GE(MillisecondsSince(t), 100);
  EXPECT_LT(MillisecondsSince(t), 200) << "the read ends at the cancel";
  canceller.join();
  t = WaitClock::now();
  EXPECT_EQ(ReadCommData(5, 5000, true, buffer), 0);
  EXPECT_LT(MillisecondsSince(t), 1) << "a following read returns at once too";
  ClearCommReadCancel();
  link->send("cd");
  EXPECT_EQ(ReadCommData(2, 1000, true, buffer), 2);

  t = WaitClock::now();
  SetReadCancelCheck([&] { return MillisecondsSince(t) >= 100; });
  EXPECT_EQ(ReadCommData(5, 5000, true, buffer), 0);
  EXPECT_LT(MillisecondsSince(t), 200) << "the check is asked while waiting";
  SetReadCancelCheck(nullptr);
  t = WaitClock::now();
  EXPECT_EQ(ReadCommData(5, 200, true, buffer), 0);
  EXPECT_GE(MillisecondsSince(t), 200);
}

TEST_F(CommThread, WriteReachesThePeerOrFailsAfter2000ms) {
  ASSERT_TRUE(OpenWithThread());
  EXPECT_TRUE(WriteCommData("wb?\r", 4));
  EXPECT_EQ(peer->got(), "wb?\r");

  link->stallWrites(true);
  const auto t = WaitClock::now();
  EXPECT_FALSE(WriteCommData("held", 4));
  EXPECT_GE(MillisecondsSince(t), 2000);
  EXPECT_LT(MillisecondsSince(t), 2020);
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
  // A second port refused for it leaves the holder's device open.
  CommPort second;
  EXPECT_FALSE(second.open("COM1"));
  EXPECT_EQ(second.lastError(), "Access is denied.");
  EXPECT_TRUE(link->isOpen());
  EXPECT_TRUE(CommHandleValid());
}

// A device whose line watcher cannot be started (the system is out of threads) leaves the port
// closed and says so as a port whose own thread could not start, which the callers report
// (exit 71, "Thread Creation Failed"); the next opening tries again.
TEST_F(CommThread, ALineWatcherThatCannotStartIsAThreadFailure) {
  link->failLineWatcher(true);
  EXPECT_FALSE(OpenCommPort("COM1"));
  EXPECT_TRUE(CommThreadFailed());
  EXPECT_EQ(LastSystemError(), "Not enough resources are available to start a thread.");
  EXPECT_FALSE(CommHandleValid());
  EXPECT_FALSE(link->isOpen());
  link->failLineWatcher(false);
  EXPECT_TRUE(OpenCommPort("COM1"));
  EXPECT_FALSE(CommThreadFailed());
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

TEST_F(CommThread, OverfullRingKeepsItsOldestBytesAndLogsTheDropsAtMostOnceASecond) {
  time.reset();  // the worker's report timer runs on the event loop's real time
  ASSERT_TRUE(OpenWithThread());
  const uint64_t droppedBefore = ReceiveOverrunBytes();
  link->send(std::string(70000, 'z'));
  EXPECT_TRUE(WaitUntil([&] { return ReceiveOverrunBytes() - droppedBefore == 70000u - 65535u; }));
  EXPECT_EQ(ReceiveBuffer.pending(), 65535u);
  EXPECT_EQ(ReceiveBuffer.front(), 'z');
  for (int i = 0; i < 50; ++i) link->send(std::string(100, 'y'));
  const uint64_t dropped = 70000u - 65535u + 5000u;
  EXPECT_TRUE(WaitUntil([&] { return ReceiveOverrunBytes() - droppedBefore == dropped; }));
  ProcessEventsFor(1500);  // what is left to report comes a second after the first report

  // One report at the first drop, one a second later for all the drops since.
  std::ifstream log("logfile.dat");
  const std::string start = "Receive buffer full: received bytes dropped (";
  uint64_t reported = 0;
  int reports = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind(start, 0) != 0) continue;
    ++reports;
    reported += std::stoull(line.substr(start.size()));
  }
  EXPECT_GE(reports, 2);
  EXPECT_LE(reports, 3) << "a very slow machine may spread the drops over two seconds";
  EXPECT_EQ(reported, dropped);
}

TEST_F(CommThread, PortEventsReachEveryListenerInOrder) {
  std::vector<std::string> heard;
  auto listener = [&heard](std::string name) {
    return CommReports{[&heard, name](unsigned, ModemLines, bool) { heard.push_back(name); },
                       [&heard, name](uint32_t) { heard.push_back(name + " errors"); }};
  };
  const int first = AddCommListener(listener("first"));
  SetCommReports(listener("main window"));
  const int second = AddCommListener(listener("second"));
  ASSERT_TRUE(OpenWithThread());
  ASSERT_TRUE(WaitUntil([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard, (std::vector<std::string>{"main window", "first", "second"}));

  heard.clear();
  RemoveCommListener(first);
  SetCommReports({});
  link->raiseLineErrors(CE_FRAME);
  ASSERT_TRUE(WaitUntil([&] { return !heard.empty(); }));
  ProcessEventsFor(50);
  EXPECT_EQ(heard, (std::vector<std::string>{"second errors"}));
  RemoveCommListener(second);
}

// A station's slot threads add and remove listeners while the reports are delivered on this
// thread (the ThreadSanitizer run sees a race on the listeners without the port's lock).
TEST_F(CommThread, ListenersChangedFromAnotherThreadWhileReportsAreDelivered) {
  ASSERT_TRUE(OpenWithThread());
  std::atomic<int> heard{0};
  const auto counting = [&heard] {
    return CommReports{[&heard](unsigned, ModemLines, bool) { ++heard; }, {}};
  };
  std::atomic<bool> done{false};
  std::atomic<int> kept{0};
  std::thread changer([&] {
    for (int i = 0; i < 500; ++i) RemoveCommListener(AddCommListener(counting()));
    kept = AddCommListener(counting());
    done = true;
  });
  for (bool cts = false; !done.load(); cts = !cts) {
    link->setLines({true, cts, false});
    ProcessEventsFor(1);
  }
  changer.join();
  link->setLines({true, false, false});
  ProcessEventsFor(50);
  heard = 0;
  link->setLines({true, true, false});
  EXPECT_TRUE(WaitUntil([&] { return heard.load() >= 1; })) << "the listener added there hears";
  RemoveCommListener(kept);
}

// A listener removed on this thread hears nothing more, not even a report already on its way
// (its owner may be gone by the time the report is delivered); one still there hears it.
TEST_F(CommThread, AListenerRemovedHearsNoReportThatWasAlreadyOnItsWay) {
  ASSERT_TRUE(OpenWithThread());
  link->setLines({true, false, false});
  ProcessEventsFor(50);
  int removedHeard = 0, keptHeard = 0;
  const int removed = AddCommListener({[&](unsigned, ModemLines, bool) { ++removedHeard; }, {}});
  const int kept = AddCommListener({[&](unsigned, ModemLines, bool) { ++keptHeard; }, {}});
  link->setLines({true, true, false});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the report is posted, not run
  RemoveCommListener(removed);
  ASSERT_TRUE(WaitUntil([&] { return keptHeard > 0; }));
  EXPECT_EQ(removedHeard, 0);
  RemoveCommListener(kept);
}

// Without a thread for the port the device is never opened, and the open fails at once
// instead of waiting for a worker that does not exist.
TEST_F(CommThread, APortWhoseThreadCannotStartStaysClosedAndSaysSo) {
  CommPort port;
  {
    const NoNewThreads noThreads;
    EXPECT_FALSE(port.open("COM1"));
  }
  EXPECT_TRUE(port.threadFailed());
  EXPECT_FALSE(port.valid());
  EXPECT_FALSE(link->isOpen());
  ASSERT_TRUE(port.open("COM1")) << "threads to be had again";
  EXPECT_FALSE(port.threadFailed());
  EXPECT_FALSE(port.open("COM9"));
  EXPECT_FALSE(port.threadFailed()) << "a missing port is no thread failure";
}

TEST_F(CommThread, TakeOverKeepsTheOpenDeviceItsPendingInputAndItsReceiving) {
  CommPort scanned;
  ASSERT_TRUE(scanned.open("COM1"));
  DefaultCommSettings(scanned.settings());
  scanned.settings().BaudRate = 19200;
  ASSERT_TRUE(scanned.startThread());
  link->send("banner\r");
  ASSERT_TRUE(WaitUntil([&] { return scanned.ring().pending() == 7; }));

  std::vector<unsigned> heard;
  std::vector<bool> firstReadings;
  ModemLines told;
  SetCommReports({[&](unsigned mask, ModemLines lines, bool initial) {
                    heard.push_back(mask);
                    firstReadings.push_back(initial);
                    told = lines;
                  },
                  {}});
  CurrentCommPort().takeOver(scanned);
  EXPECT_FALSE(scanned.valid());
  ASSERT_TRUE(CommHandleValid());
  EXPECT_EQ(CommPortName(), "COM1");
  EXPECT_EQ(CommSettings.BaudRate, 19200u);
  EXPECT_TRUE(CommThreadRunning());
  EXPECT_TRUE(link->isOpen()) << "never closed in between";

  link->send(">");
  char buffer[16];
  EXPECT_EQ(ReadCommData(8, 300, true, buffer), 8);
  EXPECT_STREQ(buffer, "banner\r>");
  ASSERT_TRUE(WriteCommData("zn?", 3));
  EXPECT_EQ(peer->got(), "zn?");
  // The current port's listeners hear the lines as they stand (no line changed), then every
  // change.
  ASSERT_TRUE(WaitUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<unsigned>{0});
  EXPECT_EQ(firstReadings, std::vector<bool>{true});
  EXPECT_TRUE(told.cts && told.dsr);
  link->setCts(false);
  EXPECT_TRUE(WaitUntil([&] { return heard.size() == 2; }));
  EXPECT_FALSE(firstReadings.back());
  SetCommReports({});
}

TEST_F(CommThread, ACancelEndsAHeldWriteOnAnotherThreadBeforeItsTimeOut) {
  CommPort port;
  ASSERT_TRUE(port.open("COM1"));
  DefaultCommSettings(port.settings());
  ASSERT_TRUE(port.startThread());
  link->stallWrites(true);
  std::atomic<bool> done{false};
  bool sent = true;
  std::thread writer = StartClockThread([&] {
    sent = port.write("held", 4);
    done = true;
  });
  ProcessEventsFor(50);
  ASSERT_FALSE(done) << "the write is held";
  port.cancelReads();
  // Well inside the write's 2000 ms.
  EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 1000));
  writer.join();
  EXPECT_FALSE(sent);
  link->stallWrites(false);
  ProcessEventsFor(50);
  EXPECT_EQ(peer->got(), "") << "a cancelled write does not go out later";
}

namespace {
// Whether the port's own thread still runs: it ends when the port puts its device away.
bool portThreadRuns() {
  const QDir tasks("/proc/self/task");
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(task + "/comm"));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("CommThread COM1")) return true;
  }
  return false;
}
}  // namespace

// The window's port fails while another thread's exchange works on it: the device is put away
// only once the exchange has ended, never under it.
TEST_F(CommThread, AFailedDeviceIsPutAwayOnlyOnceTheExchangeOfAnotherThreadHasEnded) {
  time.reset();  // the port's reports travel through the event loop in real time
  CommPort port{CommPort::OnUiThread{}};
  ASSERT_TRUE(OpenWithThread(port));
  std::atomic<bool> holding{false}, release{false};
  std::thread exchange([&] {
    const CommPort::Use use(port);
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(port.write("x", 1)) << "the failed port refuses, its device still in place";
  });
  ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));
  link->hangUp();
  ASSERT_TRUE(WaitUntil([&] { return !port.valid() && !MessageBoxScript::shown().empty(); }));
  ProcessEventsFor(200);
  EXPECT_TRUE(portThreadRuns()) << "put away under the exchange";
  release = true;
  exchange.join();
  EXPECT_TRUE(WaitUntil([] { return !portThreadRuns(); })) << "put away once it ended";
}

// The window's port fails under another thread's scan, which closes it and opens the next
// device before the window's thread has heard of the failure: the late news puts nothing away.
TEST_F(CommThread, ANewDeviceOpenedAfterAFailureBeforeItsNewsArrivedStaysOpen) {
  time.reset();  // the port's reports travel through the event loop in real time
  CommPort port{CommPort::OnUiThread{}};
  ASSERT_TRUE(OpenWithThread(port));
  std::atomic<bool> failed{false}, reopened{false};
  std::thread scan([&] {
    const CommPort::Use use(port);
    while (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    port.close();
    reopened = OpenWithThread(port);
  });
  link->hangUp();
  // No events run here until the scan is done: the failure's news waits.
  while (port.valid()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  failed = true;
  scan.join();
  ASSERT_TRUE(reopened);
  ProcessEventsFor(200);
  EXPECT_TRUE(port.valid()) << "the new device was put away for the old one's failure";
  EXPECT_TRUE(portThreadRuns());
}

// A close from another thread ends the exchange's waits, waits for the exchange to end, and
// leaves no cancel behind for the next opening.
TEST_F(CommThread, ACloseFromAnotherThreadCancelsTheExchangeAndWaitsForItsEnd) {
  CommPort port;
  ASSERT_TRUE(OpenWithThread(port));
  std::atomic<bool> reading{false}, ended{false};
  std::thread exchange = StartClockThread([&] {
    const CommPort::Use use(port);
    reading = true;
    char buffer[8];
    port.read(5, 5000, true, buffer);
    ended = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return reading.load(); }));
  const auto t = WaitClock::now();
  port.close();
  EXPECT_TRUE(ended) << "the close returned while the exchange still read";
  EXPECT_LT(MillisecondsSince(t), 1000) << "the read ends at the close's cancel";
  EXPECT_FALSE(port.valid());
  exchange.join();
  EXPECT_FALSE(port.cancelled());
  ASSERT_TRUE(OpenWithThread(port));
  link->send("ab");
  char buffer[8];
  EXPECT_EQ(port.read(2, 1000, true, buffer), 2);
}
