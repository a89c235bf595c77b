// SPDX-License-Identifier: Apache-2.0
// The radiosim program on a pseudo-terminal, driven through the slave side as a serial
// program would drive it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PtyLine.h"
#include "RadiosimProcess.h"

namespace {

// radiosim with the test holding its slave side, as a serial program would.
class Radiosim {
 public:
  explicit Radiosim(std::vector<std::string> flags) : process_(std::move(flags), kLog) {}
  ~Radiosim() {
    if (fd_ >= 0) close(fd_);
  }
  bool open() {
    fd_ = ::open(process_.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return fd_ >= 0;
  }
  // Closes the port (its DTR drops) and opens it again once radiosim has seen it closed.
  bool reopen() {
    const int closes = logCount("port closed");
    close(fd_);
    return logGrows("port closed", closes) && open();
  }
  // Ends radiosim; true when it ended by itself with status 0.
  bool stop() { return process_.stop(); }
  int fd() const { return fd_; }
  bool setRate(uint32_t rate) { return SetPtyLine(fd_, {rate, false}); }
  // Writes, then collects the answer until 150 ms pass without a byte. radiosim is another
  // process that a loaded machine may hold back, so the answer's first byte is awaited for up
  // to two seconds.
  std::string send(const std::string& bytes) { return collect(bytes, 2000); }
  // Writes, then collects what arrives until 150 ms pass without a byte: for an answer that
  // must not come (a late one on a loaded machine would only let the test pass).
  std::string sendUnanswered(const std::string& bytes) { return collect(bytes, 150); }
  std::string collect(const std::string& bytes, int firstByteMs) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "?";
    std::string reply;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, reply.empty() ? firstByteMs : 150) > 0) {
      char buffer[256];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
  }
  // Collects what arrives within `ms`, however busy the line.
  std::string receiveFor(int ms) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < until;
         now = std::chrono::steady_clock::now()) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
      if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  const std::string& path() const { return process_.path(); }
  // Sends a control line and waits until radiosim has logged it as done (it reads its standard
  // input between polls of the line, later on a loaded machine).
  bool control(const std::string& line) {
    const std::string done = "link changed: \"" + line + "\"";
    const int before = logCount(done);
    return process_.control(line) && logGrows(done, before);
  }

 private:
  static constexpr const char* kLog = "radiosim.log";
  static int logCount(const std::string& text) {
    std::ifstream in(kLog);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  // Whether the log's count of `text` grows past `count` within a bound that only stops a hang.
  static bool logGrows(const std::string& text, int count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logCount(text) == count) {
      if (std::chrono::steady_clock::now() > until) return false;
      usleep(5000);
    }
    return true;
  }
  RadiosimProcess process_;
  int fd_ = -1;
};

}  // namespace

TEST(Radiosim, ServesTheRadioOnAPseudoTerminalAtItsOwnRateOnly) {
  Radiosim sim({"--serial=0A1B2C"});
  ASSERT_TRUE(sim.path().starts_with("/dev/")) << sim.path();
  ASSERT_TRUE(sim.open());

  ASSERT_TRUE(sim.setRate(19200));
  EXPECT_EQ(sim.sendUnanswered(":krx6310"), "") << "wrong rate: nothing heard";
  EXPECT_EQ(sim.sendUnanswered(":krx6310\r"), "");

  ASSERT_TRUE(sim.setRate(9600));
  EXPECT_EQ(sim.send(":krx6310"), "KRX6310 2.4GHz FHSS Radio Modem  V2.14\r\n>");
  EXPECT_EQ(sim.send(":krx6310\r"), ":krx6310\rError\r>");
  EXPECT_EQ(sim.send("zm?\r"), "zm?\r1B\r>");
  EXPECT_EQ(sim.send("wn0A\r"), "wn0A\r0A\r>");
  EXPECT_EQ(sim.send("m>\r"), "m>\rOK\r");
  EXPECT_TRUE(sim.stop());
}

TEST(Radiosim, ReadsRatesOutsideTheStandardListAndResetsWhenThePortReopens) {
  Radiosim sim({"--rate=14400", "--model=4"});
  ASSERT_TRUE(sim.open());
  ASSERT_TRUE(sim.setRate(14400));
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos);
  sim.send("z>\r");
  EXPECT_EQ(sim.send(":krx6310"), ":krx6310\r\n")
      << "the escape text works once per reset: this one is payload the partner sends back";

  ASSERT_TRUE(sim.reopen());
  ASSERT_TRUE(sim.setRate(14400));
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos) << "reopening reset the radio";
  EXPECT_EQ(sim.send("zn?\r"), "zn?\r04\r>");
}

// A real line loses what the radio sends while nobody has the port open; the pseudo-terminal
// would keep it for the next program.
TEST(Radiosim, WhatItSendsAfterThePortClosesIsLost) {
  Radiosim sim({"--delay=50"});
  ASSERT_TRUE(sim.open());
  ASSERT_TRUE(sim.setRate(9600));
  ASSERT_EQ(write(sim.fd(), ":krx6310", 8), 8);
  ASSERT_TRUE(sim.reopen()) << "closed while the banner is still to come";
  EXPECT_EQ(sim.receiveFor(300), "");
  ASSERT_TRUE(sim.setRate(9600));
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos) << "the radio still answers";
}

TEST(Radiosim, StreamsTheReceiveTestOnItsOwn) {
  Radiosim sim({"--quality=50"});
  ASSERT_TRUE(sim.open());
  ASSERT_TRUE(sim.setRate(9600));
  ASSERT_NE(sim.send(":krx6310").find(">"), std::string::npos);
  ASSERT_EQ(write(sim.fd(), "kd1\r", 4), 4);
  const std::string stream = sim.receiveFor(1500);
  ASSERT_GE(stream.size(), 14u) << stream;
  EXPECT_EQ(stream.substr(0, 14), "kd1\r1010101010");
  EXPECT_TRUE(sim.stop());
}

TEST(Radiosim, StartsUnpluggedAndIsPluggedInAndOutFromItsStandardInput) {
  Radiosim sim({"--power=0", "--escape=unlimited"});
  ASSERT_TRUE(sim.open());
  ASSERT_TRUE(sim.setRate(9600));
  EXPECT_EQ(sim.sendUnanswered(":krx6310"), "") << "unplugged: no answer";

  ASSERT_TRUE(sim.control("power=1"));
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos);
  EXPECT_EQ(sim.send("wn0A\r"), "wn0A\r0A\r>");

  ASSERT_TRUE(sim.control("power=0"));
  EXPECT_EQ(sim.sendUnanswered("wn?\r"), "") << "plugged out in configuration mode: silent at once";
  ASSERT_TRUE(sim.control("power=1"));
  EXPECT_EQ(sim.sendUnanswered("wn?\r"), "")
      << "plugged in again it is in data mode, not configuration";
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos);
  EXPECT_EQ(sim.send("wn?\r"), "wn?\r00\r>") << "the unstored value was lost with the power";
  EXPECT_TRUE(sim.stop());
}
