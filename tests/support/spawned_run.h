#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/command_run.h"

namespace lablox::test {

// The built program started in a folder, with its standard input from a descriptor the
// test keeps writing to (or a file) and more environment, its output kept in files; the
// test acts on it while it runs and then waits for its end.
class SpawnedRun {
 public:
  SpawnedRun(const std::filesystem::path& folder, const std::vector<std::string>& args, int input,
             const std::vector<std::string>& env = {})
      : out_(folder / ".spawned-out"), err_(folder / ".spawned-err") {
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(input, 0);
    ::dup2(::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::dup2(::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    for (int fd = 3; fd < 256; ++fd) ::close(fd);  // so that no pipe's end stays open here
    ::signal(SIGPIPE, SIG_DFL);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(LABLOX_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LABLOX_BINARY, argv.data());
    ::_exit(127);
  }
  ~SpawnedRun() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  SpawnedRun(const SpawnedRun&) = delete;
  SpawnedRun& operator=(const SpawnedRun&) = delete;

  pid_t pid() const { return pid_; }
  // True once the program has ended (its status kept).
  bool Ended() {
    if (ended_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended_ = true;
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result_.out = FileText(out_);
    result_.err = FileText(err_);
    return true;
  }
  // Its status and output; a run still going after the bound (a hang, never a speed
  // figure) is killed and has no status.
  CommandResult Wait(double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Ended() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!Ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      ended_ = true;
    }
    return result_;
  }

 private:
  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
  bool ended_ = false;
  CommandResult result_;
};

}  // namespace lablox::test
