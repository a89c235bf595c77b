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
#include <string>
#include <vector>

#include "PtyLine.h"

namespace {

// radiosim started with some flags; its slave path is the first line it prints.
class Radiosim {
 public:
  explicit Radiosim(std::vector<std::string> flags) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(RADIOSIM_PATH)};
      for (auto& f : flags) argv.push_back(f.data());
      argv.push_back(nullptr);
      execv(RADIOSIM_PATH, argv.data());
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    close(out[0]);
  }
  ~Radiosim() {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool open() {
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    return fd_ >= 0;
  }
  // Closes the port (its DTR drops) and opens it again after a while.
  bool reopen() {
    close(fd_);
    usleep(100000);
    return open();
  }
  // Ends radiosim; true when it ended by itself with status 0.
  bool stop() {
    int status = -1;
    kill(pid_, SIGTERM);
    const bool ok = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = -1;
    return ok;
  }
  bool setRate(uint32_t rate) { return SetPtyLine(fd_, {rate, false}); }
  // Writes, then collects the answer until 150 ms pass without a byte.
  std::string send(const std::string& bytes) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "?";
    std::string reply;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, 150) > 0) {
      char buffer[256];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
  }
  const std::string& path() const { return path_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string path_;
};

}  // namespace

TEST(Radiosim, ServesTheRadioOnAPseudoTerminalAtItsOwnRateOnly) {
  Radiosim sim({"--serial=0A1B2C"});
  ASSERT_TRUE(sim.path().starts_with("/dev/")) << sim.path();
  ASSERT_TRUE(sim.open());

  ASSERT_TRUE(sim.setRate(19200));
  EXPECT_EQ(sim.send(":krx6310"), "") << "wrong rate: nothing heard";
  EXPECT_EQ(sim.send(":krx6310\r"), "");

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
  EXPECT_EQ(sim.send(":krx6310"), "") << "the escape text works once per reset";

  ASSERT_TRUE(sim.reopen());
  ASSERT_TRUE(sim.setRate(14400));
  EXPECT_NE(sim.send(":krx6310").find(">"), std::string::npos) << "reopening reset the radio";
  EXPECT_EQ(sim.send("zn?\r"), "zn?\r04\r>");
}
