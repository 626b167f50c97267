#include "platform/devices/path_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <optional>

#include "platform/devices/monotonic.h"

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

// What a parallel or USB printer says of itself, when it is one; nothing otherwise.
std::optional<PrinterStatus> LinePrinterStatus(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return std::nullopt;
  if (status & LP_POUTPA) return PrinterStatus::kOutOfPaper;
  if (!(status & LP_PSELECD)) return PrinterStatus::kNotReady;  // off line
  if (!(status & LP_PERRORP)) return PrinterStatus::kIoError;
  return std::nullopt;
}

}  // namespace

PathPrinterPort::PathPrinterPort(std::string path, double timeout_seconds)
    : path_(std::move(path)), stall_(timeout_seconds) {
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

PrinterStatus PathPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& sent) {
  sent = 0;
  if (fd_ < 0) {
    if (PrinterStatus opened = Open(); opened != PrinterStatus::kOk) return opened;
  }
  double deadline = stall_.StepDeadline();
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      stall_.Took(deadline);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && !ordinary_file_) {
      // The printer is busy: wait until it takes more, but never past the timeout.
      pollfd pfd{fd_, POLLOUT, 0};
      const int ready =
          ::poll(&pfd, 1,
                 std::max(0, static_cast<int>(std::ceil((deadline - MonotonicSeconds()) * 1000))));
      if (ready > 0 && !(pfd.revents & (POLLERR | POLLHUP))) continue;
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        stall_.TimedOut();
        return Refused(PrinterStatus::kTimedOut, false);
      }
      return Refused(PrinterStatus::kNotReady, true);
    }
    return Refused(n == 0 ? PrinterStatus::kIoError : StatusOfError(errno), true);
  }
  return PrinterStatus::kOk;
}

PrinterStatus PathPrinterPort::Refused(PrinterStatus status, bool reopen) {
  // A printer that refuses says why, where it can: paper out, off line or in error.
  if (!ordinary_file_) status = LinePrinterStatus(fd_).value_or(status);
  if (reopen) Close();  // the next step opens the target again
  return status;
}

}  // namespace lablox
