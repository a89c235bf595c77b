// SPDX-License-Identifier: Apache-2.0
#pragma once
// radiosim started as a child process; its slave path is the first line it prints, and lines
// written with control() reach its standard input; its log (standard error) goes to `logPath`
// when one is given. Tests that use it define RADIOSIM_PATH.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class RadiosimProcess {
 public:
  explicit RadiosimProcess(std::vector<std::string> flags = {}, const std::string& logPath = {}) {
    int out[2], in[2];
    if (pipe(out) != 0) return;
    if (pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      const int log = logPath.empty() ? ::open("/dev/null", O_WRONLY)
                                      : ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(log, STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(RADIOSIM_PATH)};
      for (auto& f : flags) argv.push_back(f.data());
      argv.push_back(nullptr);
      execv(RADIOSIM_PATH, argv.data());
      _exit(127);
    }
    ::close(in[0]);
    control_ = in[1];
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out[0]);
  }
  ~RadiosimProcess() {
    stop();
    if (control_ >= 0) ::close(control_);
  }
  RadiosimProcess(const RadiosimProcess&) = delete;
  RadiosimProcess& operator=(const RadiosimProcess&) = delete;

  const std::string& path() const { return path_; }
  // Sends a line such as "power=0" to radiosim's standard input.
  bool control(const std::string& line) {
    const std::string text = line + "\n";
    return ::write(control_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Ends radiosim; true when it ended by itself with status 0.
  bool stop() {
    if (pid_ <= 0) return false;
    int status = -1;
    kill(pid_, SIGTERM);
    const bool ok =
        waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = -1;
    return ok;
  }

 private:
  pid_t pid_ = -1;
  int control_ = -1;
  std::string path_;
};
