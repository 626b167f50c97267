#pragma once

#include <time.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lablox {

// A file descriptor closed when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Seconds as a timespec for a poll or a sleep, rounded up so a wait never ends early.
timespec ToTimespec(double seconds);

// Writes all of bytes to a non-blocking descriptor, sleeping in poll(2) while the terminal
// cannot take more. A byte on wake_fd (a signal's wake-up) is drained and deadline (seconds
// on the monotonic clock, none when null) asked again; once it has passed, the rest is
// dropped. False if not all was written: the deadline passed, or the terminal has gone.
bool WriteAll(int fd, std::string_view bytes, int wake_fd = -1,
              const std::function<double()>& deadline = nullptr);

// Appends what can be read now without waiting, up to limit bytes (the rest stays for the
// next call). False once the terminal has hung up.
bool ReadAvailable(int fd, std::string& out, std::size_t limit = SIZE_MAX);

struct WindowSize {
  int rows;
  int cols;
};
// Whether fd is a Linux virtual console.
bool IsLinuxConsole(int fd);

// The modifier keys held on the Linux console now, as modifier:: bits (0 elsewhere).
int ConsoleShiftState(int fd);

// The terminal's size, if it knows one.
std::optional<WindowSize> ReadWindowSize(int fd);

}  // namespace lablox
