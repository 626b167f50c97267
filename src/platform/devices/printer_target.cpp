#include "platform/devices/printer_target.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>

namespace lablox {

namespace {

PrinterStatus StatusOfError(int error) {
  switch (error) {
    case EAGAIN:
    case EINTR:
      return PrinterStatus::kTimedOut;
    case ENXIO:
    case ENODEV:
    case ENOENT:
    case EPIPE:
    case ECONNREFUSED:
    case EBUSY:
      return PrinterStatus::kNotReady;
    default:
      return PrinterStatus::kIoError;
  }
}

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PathPrinterPort::PathPrinterPort(std::string path, double timeout_seconds)
    : path_(std::move(path)), timeout_(timeout_seconds) {
  // A pipe whose reader has gone reports EPIPE here instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
}

PathPrinterPort::~PathPrinterPort() {
  Close();
}

void PathPrinterPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

PrinterStatus PathPrinterPort::Open() {
  struct stat st {};
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  ordinary_file_ = !exists || S_ISREG(st.st_mode);
  const int flags = ordinary_file_ ? O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC
                                   : O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  fd_ = ::open(path_.c_str(), flags, 0644);
  return fd_ >= 0 ? PrinterStatus::kOk : StatusOfError(errno);
}

PrinterStatus PathPrinterPort::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) {
    if (PrinterStatus opened = Open(); opened != PrinterStatus::kOk) return opened;
  }
  const double deadline = Seconds() + timeout_;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && !ordinary_file_) {
      // The printer is busy: wait until it takes more, but never past the timeout.
      const double left = deadline - Seconds();
      if (left > 0) {
        pollfd pfd{fd_, POLLOUT, 0};
        const int ms = static_cast<int>(std::ceil(left * 1000));
        if (::poll(&pfd, 1, ms) > 0 && !(pfd.revents & (POLLERR | POLLHUP))) continue;
        if (pfd.revents & (POLLERR | POLLHUP)) {
          Close();
          return PrinterStatus::kNotReady;
        }
      }
      return PrinterStatus::kTimedOut;
    }
    const PrinterStatus failed = n == 0 ? PrinterStatus::kIoError : StatusOfError(errno);
    Close();
    return failed;
  }
  return PrinterStatus::kOk;
}

}  // namespace lablox
