// SPDX-License-Identifier: Apache-2.0
// radiosim: the simulated radio on a pseudo-terminal, for the real serial backend and for use
// by hand. It prints the slave path as the first line of its standard output and serves until
// it gets SIGINT or SIGTERM. What it receives is logged on standard error. Lines on standard
// input change the link while it serves ("quality=40", "drift=60", "linked=0") or plug the
// radio out and in ("power=0", "power=1").
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LinePacer.h"
#include "PtyLine.h"
#include "SimRadio.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

const char* const kUsage =
    "Usage: radiosim [--KEY=VALUE ...]\n"
    "Simulates a radio modem on a pseudo-terminal. The first line printed is the serial port\n"
    "to open (for example /dev/pts/3); in comports.ini write COM1=/dev/pts/3. The radio serves\n"
    "until interrupted (Ctrl+C) and logs what it receives on standard error.\n"
    "\n"
    "Keys:\n"
    "%s"
    "\n"
    "The radio hears only bytes sent at its own rate (a pseudo-terminal carries no data bits\n"
    "or parity, so those are not checked here). Use by hand, for example with picocom:\n"
    "  picocom -b 9600 --imap crcrlf /dev/pts/3\n"
    "  Wake it: type :krx6310 (no Enter). It answers with its banner and the prompt >.\n"
    "    (ioradio variant: type krx6 and Enter; sem variant: ehauq ksp and Enter.)\n"
    "  Query: wb? and Enter answers 00 (REMOTE); zn? the model code; qs? the format.\n"
    "  Change: wn0A and Enter sets network number 10 and answers 0A; wb1 makes it a BASE.\n"
    "  Unknown or unsupported commands answer Error.\n"
    "  Store and leave: m> and Enter. Leave without storing: z> and Enter, or Esc.\n"
    "  Factory values: m0 and Enter. New rate: sd and the divisor, e.g. sd0B = 19200 bit/s\n"
    "    on a 6310 (230400 / rate - 1); the radio switches at once, so switch too.\n"
    "  With escape=once the escape text works once per reset: close and reopen the port\n"
    "  to reset the radio.\n"
    "\n"
    "While it serves, a line on standard input changes the link: quality=N (percent of good\n"
    "packets in the test streams), drift=S (0 stops the drift) or linked=B (DCD and the\n"
    "partner radio); power=0 unplugs the radio (it answers nothing) and power=1 plugs it in\n"
    "again (it starts afresh, as after a reset). --power=0 starts it unplugged.\n";

std::string OptionsFromArguments(int argc, char** argv, bool& help, std::string& error) {
  std::string options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
      options += (options.empty() ? "" : ",") + arg.substr(2);
    } else {
      error = "unexpected argument \"" + arg + "\"";
    }
  }
  return options;
}

double Seconds() {
  static const auto start = SimRadio::Clock::now();
  return std::chrono::duration<double>(SimRadio::Clock::now() - start).count();
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    char hex[8];
    if (c >= 0x20 && c < 0x7f && c != '\\')
      text += static_cast<char>(c);
    else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  return text;
}

// The slave's line as the radio sees it: rate and stop bits from the port; data bits and
// parity cannot be seen on a pseudo-terminal, so they are taken to match.
LineSettings SlaveSettings(int master, const LineSettings& radio) {
  LineSettings s = radio;
  PtyLine line;
  if (ReadPtyLine(master, line)) {
    s.baudRate = line.rate;
    s.stopBits = line.twoStopBits ? TWOSTOPBITS : ONESTOPBIT;
  }
  return s;
}

// One "key=value" line of standard input; false when it is not understood.
bool ChangeLink(SimRadio& radio, const std::string& line) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  const std::string key = line.substr(0, eq), text = line.substr(eq + 1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return false;
  if (key == "quality" && value <= 100)
    radio.setLinkQuality(value);
  else if (key == "drift" && value <= 3600)
    radio.setDrift(value);
  else if (key == "linked" && value <= 1)
    radio.setLinked(value == 1);
  else if (key == "power" && value <= 1)
    radio.setPlugged(value == 1);
  else
    return false;
  return true;
}

// Reads what standard input holds; false when it has ended (or is the terminal of a
// background job), after which it is no longer watched.
bool ReadControl(SimRadio& radio, std::string& pending) {
  char buffer[256];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) return false;
  pending.append(buffer, static_cast<std::size_t>(n));
  for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const bool ok = ChangeLink(radio, line);
    std::fprintf(stderr, "%9.3f %s \"%s\"\n", Seconds(),
                 ok ? "link changed:" : "not understood:", line.c_str());
  }
  return true;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // nobody reads (the buffer is full): the bytes are lost, as on a line
    done += static_cast<std::size_t>(n);
  }
}

// A running test stream is paced in steps of 20 ms; bytes on their way are sent when due.
int PollTimeout(const SimRadio& radio, const LinePacer& line) {
  int ms = radio.streaming() ? 20 : 200;
  if (auto due = line.nextDue()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - SimRadio::Clock::now());
    ms = std::clamp(static_cast<int>(left.count()), 0, ms);
  }
  return ms;
}

int Serve(const SimRadioOptions& options) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
    std::fprintf(stderr, "radiosim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  std::printf("%s\n", ptsname(master));
  std::fflush(stdout);

  // The port must be open and listen at the radio's settings when the bytes arrive: while
  // nobody has it open they are lost, as on a real line (the pseudo-terminal would keep them
  // for the next program that opens it).
  bool hungUp = false;
  const auto deliver = [master, &hungUp](const std::string& bytes, const LineSettings& at) {
    if (!hungUp && RadioUnderstands(at, SlaveSettings(master, at))) WriteAll(master, bytes);
  };
  LinePacer line(std::chrono::milliseconds(options.delayMs));
  SimRadio radio(options, [&](const std::string& bytes, const LineSettings& at) {
    if (options.paced)
      line.send(bytes, at, SimRadio::Clock::now());
    else
      deliver(bytes, at);
  });
  bool control = true;
  std::string controlText;
  char buffer[4096];
  while (!stopRequested) {
    pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    pollfd& p = fds[0];
    const int ready = poll(fds, control ? 2 : 1, PollTimeout(radio, line));
    // The port is closed: its DTR has dropped. Seen before anything is delivered, so that
    // nothing reaches the pseudo-terminal after the close.
    const bool closed = ready > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN);
    if (closed && !hungUp) {
      // What the radio runs with when the program lets go of it: a setting changed and not
      // stored (a REMOTE left a BASE) is what the next program would find.
      const std::string unstored = radio.unstoredSettings();
      std::fprintf(stderr, "%9.3f port closed%s%s\n", Seconds(),
                   unstored.empty() ? "" : "; running unstored: ", unstored.c_str());
      line.drop();
      hungUp = true;
    }
    radio.pump(SimRadio::Clock::now());
    // What was still on its way when the radio was unplugged is lost with it.
    for (const LinePacer::Chunk& c : line.due(SimRadio::Clock::now()))
      if (radio.plugged()) deliver(c.bytes, c.sentAt);
    if (ready < 0) continue;  // EINTR: look at the stop flag
    if (control && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
      control = ReadControl(radio, controlText);
    if (closed) {
      usleep(20000);  // poll reports the hang-up at once, so wait
      continue;
    }
    if (hungUp) {
      hungUp = false;
      radio.reset();
      std::fprintf(stderr, "%9.3f port opened: radio reset\n", Seconds());
    }
    if (!(p.revents & POLLIN)) continue;
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) continue;
    const std::string bytes(buffer, static_cast<std::size_t>(n));
    const LineSettings at = SlaveSettings(master, radio.lineSettings());
    if (options.paced) line.received(bytes.size(), at, SimRadio::Clock::now());
    radio.receive(bytes, at);
    std::fprintf(stderr, "%9.3f %s received \"%s\"%s\n", Seconds(),
                 DescribeLineSettings(at).c_str(), Printable(bytes).c_str(),
                 radio.received().back().accepted.empty() ? " (lost)" : "");
  }
  close(master);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  std::string error;
  const std::string text = OptionsFromArguments(argc, argv, help, error);
  SimRadioOptions options;
  if (error.empty() && !help) ParseSimRadioOptions(text, options, error);
  if (help || !error.empty()) {
    if (!error.empty()) std::fprintf(stderr, "radiosim: %s\n\n", error.c_str());
    std::fprintf(help ? stdout : stderr, kUsage, kSimRadioOptionHelp);
    return help ? 0 : 2;
  }
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // Started in the background from a terminal, a read of standard input fails instead of
  // stopping the process.
  signal(SIGTTIN, SIG_IGN);
  return Serve(options);
}
