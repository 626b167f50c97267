#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/command_run.h"

namespace lablox::test {

// A program run in a folder in the background, its standard input empty and its output in
// files there, to be signalled while it runs and waited for. One left running at the end
// is killed.
class BackgroundRun {
 public:
  BackgroundRun(const std::string& program, const std::vector<std::string>& args,
                const std::filesystem::path& folder)
      : err_(folder / ".background-err") {
    pid_ = ::fork();
    if (pid_ == 0) ExecInFolder(program, args, folder, "/dev/null", "/dev/null", err_);
  }
  ~BackgroundRun() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  void Signal(int signo) const { ::kill(pid_, signo); }
  bool Running() { return !Poll(); }

  // Checks every few milliseconds, until the deadline, whether the condition holds or the
  // program has ended; whether the condition held.
  bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      if (Poll()) return condition();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The exit status (128 + the signal for one that ended it), or nothing when it has not
  // ended within the time.
  std::optional<int> Wait(double seconds) {
    WaitUntil([] { return false; }, seconds);
    return Poll();
  }
  std::string Err() const { return FileText(err_); }

 private:
  std::optional<int> Poll() {
    if (status_ || pid_ <= 0) return status_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
  }
  std::filesystem::path err_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace lablox::test
