#pragma once
// radiosim started as a child process; its slave path is the first line it prints. Tests that
// use it define RADIOSIM_PATH.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class RadiosimProcess {
 public:
  explicit RadiosimProcess(std::vector<std::string> flags = {}) {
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
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out[0]);
  }
  ~RadiosimProcess() { stop(); }
  RadiosimProcess(const RadiosimProcess&) = delete;
  RadiosimProcess& operator=(const RadiosimProcess&) = delete;

  const std::string& path() const { return path_; }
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
  std::string path_;
};
