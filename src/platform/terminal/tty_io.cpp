#include "platform/terminal/tty_io.h"

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/deadline.h"
#include "platform/monotonic.h"
#include "platform/terminal/csi_keys.h"

namespace lablox {

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

timespec ToTimespec(double seconds) {
  double whole = std::floor(seconds);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(whole);
  // Rounded up, so a wait never ends before its time.
  ts.tv_nsec = static_cast<long>(std::ceil((seconds - whole) * 1e9));
  if (ts.tv_nsec >= 1'000'000'000) {
    ++ts.tv_sec;
    ts.tv_nsec -= 1'000'000'000;
  }
  return ts;
}

bool WriteAll(int fd, std::string_view bytes, int wake_fd,
              const std::function<double()>& deadline) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const double until = deadline ? deadline() : kForever;
      const double left = until - MonotonicSeconds();
      if (left <= 0) return false;
      pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_fd, POLLIN, 0}};
      const timespec timeout = until == kForever ? timespec{} : ToTimespec(left);
      if (ppoll(fds, 2, until == kForever ? nullptr : &timeout, nullptr) < 0 && errno != EINTR) {
        return false;
      }
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      if (fds[1].revents & POLLIN) {
        // The signal itself stays noted where the program looks for it; only the wake-up
        // goes, so that the next poll sleeps again.
        char drain[64];
        while (read(wake_fd, drain, sizeof drain) > 0) {
        }
      }
      continue;
    }
    return false;
  }
  return true;
}

bool ReadAvailable(int fd, std::string& out, std::size_t limit) {
  char buffer[4096];
  for (std::size_t taken = 0; taken < limit;) {
    ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - taken));
    if (got > 0) {
      taken += static_cast<std::size_t>(got);
      out.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of file, or EIO once the other side of the terminal has closed.
    return false;
  }
  return true;
}

std::optional<WindowSize> ReadWindowSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col};
}

bool IsLinuxConsole(int fd) {
  char type = 0;
  return ioctl(fd, KDGKBTYPE, &type) == 0;
}

int ConsoleShiftState(int fd) {
  char state = TIOCL_GETSHIFTSTATE;
  if (ioctl(fd, TIOCLINUX, &state) != 0) return 0;
  int held = 0;
  if (state & (1 << KG_SHIFT)) held |= modifier::kShift;
  if (state & (1 << KG_CTRL)) held |= modifier::kCtrl;
  if (state & (1 << KG_ALT)) held |= modifier::kAlt;
  return held;
}

}  // namespace lablox
