// SPDX-License-Identifier: Apache-2.0
// The real serial backend end to end, on a pseudo-terminal whose master side the test holds.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QSerialPort>
#include <cstdlib>
#include <filesystem>

#include "PortDevice.h"
#include "PortFixture.h"

namespace {
// Opens a pseudo-terminal master for the test to hold; `slave` stays empty if any step fails,
// which tests check before use.
struct Pty {
  int master = -1;
  std::string slave;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // grantpt and unlockpt must succeed before ptsname gives a slave path that can be opened.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ptsname(master);
  }
  ~Pty() { closeMaster(); }
  // Setting `master` to -1 lets the hang-up test close it early without the destructor closing it
  // a second time.
  void closeMaster() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  std::string readAll() {
    std::string got;
    char buf[256];
    // The master is switched to non-blocking, and the loop makes 50 reads with a 5 ms pause after
    // each empty one, so it returns whatever arrived within about a quarter of a second.
    fcntl(master, F_SETFL, O_NONBLOCK);
    for (int i = 0; i < 50; ++i) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0)
        got.append(buf, static_cast<std::size_t>(n));
      else
        QThread::msleep(5);
    }
    return got;
  }
};

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Adds user and system CPU time of the whole process, with the microsecond parts scaled by 1e6.
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

using CommThreadRealPort = PortFixture;

TEST_F(CommThreadRealPort, BytesTravelBothWaysOnAPseudoTerminal) {
  Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  // The pty's slave is mapped to COM2 so that the backend opens it under that name.
  useComports("COM2=" + pty.slave + "\n");
  ASSERT_TRUE(OpenWithThread("COM2")) << LastSystemError().toStdString();
  ASSERT_EQ(::write(pty.master, "hello\r", 6), 6);
  char buffer[16];
  ASSERT_EQ(ReadCommData(6, 500, true, buffer), 6);
  EXPECT_STREQ(buffer, "hello\r");
  ASSERT_TRUE(WriteCommData("wb?\r", 4));
  EXPECT_EQ(pty.readAll(), "wb?\r");
}

// A pseudo-terminal keeps input across a close; a serial port opens with none, so the radio's
// reply to the previous program is not taken for the start of the next reply.
TEST_F(CommThreadRealPort, InputLeftUnreadByThePreviousProgramIsDiscardedAtTheOpen) {
  Pty pty;
  useComports("COM2=" + pty.slave + "\n");
  {
    // A QSerialPort opened and closed in this inner scope stands for a previous program that left
    // the reply unread.
    QSerialPort previousProgram(QString::fromStdString(pty.slave));
    ASSERT_TRUE(previousProgram.open(QIODevice::ReadWrite));
    ASSERT_EQ(::write(pty.master, "0\r0\r>", 5), 5);
    QThread::msleep(50);
  }
  ASSERT_EQ(::write(pty.master, "stale\r", 6), 6) << "and what came while nobody listened";
  ASSERT_TRUE(OpenWithThread("COM2")) << LastSystemError().toStdString();
  ASSERT_EQ(::write(pty.master, "fresh\r", 6), 6);
  char buffer[32];
  // Asking for up to 31 bytes for 300 ms would bring in any stale bytes, so exactly six shows they
  // were discarded.
  EXPECT_EQ(ReadCommData(sizeof buffer - 1, 300, true, buffer), 6);
  EXPECT_STREQ(buffer, "fresh\r");
}

TEST_F(CommThreadRealPort, HangUpIsReportedOnceAndLeavesTheCpuIdle) {
  Pty pty;
  useComports("COM2=" + pty.slave + "\n");
  ASSERT_TRUE(OpenWithThread("COM2")) << LastSystemError().toStdString();
  // Closing the master hangs up the slave; the backend must drop its handle within 3 s and show
  // exactly one error box.
  pty.closeMaster();
  ASSERT_TRUE(WaitUntil([] { return !CommHandleValid(); }, 3000));
  ProcessEventsFor(200);
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Error reading comm port data.");
  const double before = cpuSeconds();
  // A read loop that kept failing on the hung-up port would use far more than half a second of CPU
  // in this second.
  ProcessEventsFor(1000);
  EXPECT_LT(cpuSeconds() - before, 0.5) << "no error storm after the hang-up";
  EXPECT_EQ(MessageBoxScript::shown().size(), 1u);
}

TEST_F(CommThreadRealPort, OpenFailuresSayWhy) {
  std::ofstream("plainfile") << "x";
  useComports("COM2=/dev/does-not-exist\nCOM3=" +
              (std::filesystem::current_path() / "plainfile").string() + "\nCOM4=/dev/null\n");
  // Three failure kinds: a missing file, a regular file, and /dev/null, which is a character
  // device but not a serial one.
  EXPECT_FALSE(OpenCommPort("COM2"));
  EXPECT_EQ(LastSystemError(), "The system cannot find the file specified.");
  EXPECT_FALSE(OpenCommPort("COM3"));
  EXPECT_TRUE(LastSystemError().endsWith("is not a serial device."))
      << LastSystemError().toStdString();
  EXPECT_FALSE(OpenCommPort("COM4"));
  EXPECT_TRUE(LastSystemError().contains("not a serial device")) << LastSystemError().toStdString();
  EXPECT_FALSE(CommHandleValid());
}

TEST_F(CommThreadRealPort, BusyPortIsNamedAsInUse) {
  Pty pty;
  useComports("COM2=" + pty.slave + "\n");
  QSerialPort otherProgram(QString::fromStdString(pty.slave));
  // While another QSerialPort holds the slave, the backend's open fails as busy; once it is
  // closed, the same open succeeds.
  ASSERT_TRUE(otherProgram.open(QIODevice::ReadWrite));
  EXPECT_FALSE(OpenCommPort("COM2"));
  EXPECT_TRUE(LastSystemError().contains("in use by another program"))
      << LastSystemError().toStdString();
  otherProgram.close();
  EXPECT_TRUE(OpenCommPort("COM2"));
}

TEST(OpenFailureText, PermissionHintNamesTheOwningGroup) {
  // Takes the failure kind, the device path and the group owning the device; the text names the
  // group and the usermod command that joins it.
  const QString text = OpenFailureText(OpenFailure::AccessDenied, "/dev/ttyUSB0", "dialout");
  EXPECT_TRUE(text.startsWith("Access is denied."));
  EXPECT_TRUE(text.contains("group that owns /dev/ttyUSB0 (dialout)"));
  EXPECT_TRUE(text.contains("usermod -aG dialout"));
}
