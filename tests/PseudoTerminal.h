// SPDX-License-Identifier: Apache-2.0
#pragma once
// A pseudo-terminal standing in for a serial port whose every opening the kernel reports: a
// test gives its device node where a file is expected and checks it was never opened (opening
// a real port raises DTR and resets the radio on it).
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class WatchedPseudoTerminal {
 public:
  WatchedPseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    device_ = ptsname(master_);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0 && inotify_add_watch(watch_, device_.c_str(), IN_OPEN) < 0) {
      close(watch_);
      watch_ = -1;
    }
  }
  ~WatchedPseudoTerminal() {
    if (watch_ >= 0) close(watch_);
    if (master_ >= 0) close(master_);
  }
  WatchedPseudoTerminal(const WatchedPseudoTerminal&) = delete;
  WatchedPseudoTerminal& operator=(const WatchedPseudoTerminal&) = delete;

  bool ready() const { return watch_ >= 0; }
  const std::string& device() const { return device_; }
  // Whether anything opened the device node since the watch began.
  bool opened() const {
    char events[4096];
    return read(watch_, events, sizeof events) > 0;
  }

 private:
  int master_ = -1, watch_ = -1;
  std::string device_;
};
