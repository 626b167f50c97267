#include "platform/devices/path_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/monotonic.h"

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
  struct stat st {};
  streams_ = ::stat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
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
  if (fd_ >= 0) {
    struct stat opened {};
    fifo_ = streams_ && ::fstat(fd_, &opened) == 0 && S_ISFIFO(opened.st_mode);
    return PrinterStatus::kOk;
  }
  error_ = errno;
  return StatusOfError(error_);
}

PrinterStatus PathPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& sent) {
  sent = 0;
  if (fd_ >= 0 && ordinary_file_) {
    // A file removed meanwhile would take the bytes and lose them: open it again instead.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_nlink == 0) Close();
  }
  if (fd_ < 0) {
    if (PrinterStatus opened = Open(); opened != PrinterStatus::kOk) return opened;
  }
  if (!ordinary_file_) return TakeWhole(bytes, sent);
  struct stat st {};
  const off_t start = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  const PrinterStatus status = TakeWhole(bytes, sent);
  // A torn step is cut back off, so what the file holds is whole steps. The descriptor
  // may be closed by now; the file is cut by its name then.
  if (status != PrinterStatus::kOk && sent > 0 && start >= 0) {
    const int cut = fd_ >= 0 ? ::ftruncate(fd_, start) : ::truncate(path_.c_str(), start);
    if (cut == 0) sent = 0;
  }
  return status;
}

PrinterStatus PathPrinterPort::TakeWhole(std::span<const std::uint8_t> bytes, std::size_t& sent) {
  double deadline = stall_.StepDeadline();
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      taken_ += static_cast<std::uint64_t>(n);
      if (!fifo_) settled_ = taken_;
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
        return Refused(PrinterStatus::kTimedOut, false, 0);
      }
      return Refused(PrinterStatus::kNotReady, true, ready < 0 ? errno : EPIPE);
    }
    const int error = n == 0 ? EIO : errno;
    return Refused(n == 0 ? PrinterStatus::kIoError : StatusOfError(error), true, error);
  }
  return PrinterStatus::kOk;
}

PrinterStatus PathPrinterPort::Refused(PrinterStatus status, bool reopen, int error) {
  error_ = error;
  // A printer that refuses says why, where it can: paper out, off line or in error.
  if (!ordinary_file_) {
    if (auto own = LinePrinterStatus(fd_)) {
      status = *own;
      error_ = 0;
    }
  }
  if (reopen) {
    if (fifo_) ReaderGone(RefusalReason(status));
    Close();  // the next step opens the target again
  }
  return status;
}

std::uint64_t PathPrinterPort::InPipe() const {
  int n = 0;
  const std::uint64_t open = taken_ - settled_;
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return open;
  return std::min(open, static_cast<std::uint64_t>(n));
}

void PathPrinterPort::ReaderGone(std::string reason) {
  // The pipe keeps its bytes until its writer closes it: what it holds now is all the
  // reader did not read.
  const std::uint64_t left = InPipe();
  if (left > 0) lost_.push_back({taken_ - left, taken_, std::move(reason)});
  settled_ = taken_;
}

StreamNews PathPrinterPort::Stream() {
  if (fd_ >= 0 && fifo_) settled_ = taken_ - InPipe();
  return StreamNews{settled_, std::exchange(lost_, {})};
}

bool PathPrinterPort::Drain() {
  if (fd_ < 0 || !fifo_) return true;
  double deadline = stall_.StepDeadline();
  std::uint64_t left = InPipe();
  int nap_ms = 1;
  while (left > 0) {
    // No word comes when a pipe is empty: it is looked at again after a short nap, cut
    // short when the reader goes.
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP))) {
      error_ = EPIPE;
      ReaderGone(RefusalReason(PrinterStatus::kNotReady));
      Close();
      return false;
    }
    const double now = MonotonicSeconds();
    if (now >= deadline) {
      stall_.TimedOut();
      return false;
    }
    ::poll(&p, 1, std::min(nap_ms, static_cast<int>(std::ceil((deadline - now) * 1000))));
    nap_ms = std::min(2 * nap_ms, 50);
    const std::uint64_t now_left = InPipe();
    if (now_left < left) stall_.Took(deadline);  // it reads: it is waited for on
    left = now_left;
  }
  settled_ = taken_;
  return true;
}

long PathPrinterPort::EndRun(std::string_view /*addressee*/) {
  // A reader still reading is waited for; one that has stopped stays in doubt until the
  // end, as it may yet read on.
  Drain();
  return 0;
}

void PathPrinterPort::Finish() {
  if (!Drain() && fd_ >= 0 && fifo_) {
    ReaderGone(std::string(StatusText(PrinterStatus::kTimedOut)));
  }
  Close();
}

std::string PathPrinterPort::RefusalReason(PrinterStatus status) const {
  // A pipe that nobody reads says "No such device or address"; say what it means.
  if (!ordinary_file_ && (error_ == ENXIO || error_ == EPIPE)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) return "nothing reads the pipe";
  }
  if (error_ != 0) return std::strerror(error_);
  return PrinterPort::RefusalReason(status);
}

}  // namespace lablox
