#include "platform/devices/socket_printer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "platform/devices/monotonic.h"

namespace lablox {

namespace {

// Milliseconds left until the deadline, for poll(2).
int MillisecondsUntil(double deadline) {
  const double left = deadline - MonotonicSeconds();
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000));
}

// Whether a connection being made has been made; false while it is still going on or when
// it has failed.
bool Connected(int fd, int timeout_ms, bool& failed) {
  pollfd p{fd, POLLOUT, 0};
  const int ready = ::poll(&p, 1, timeout_ms);
  failed = false;
  if (ready == 0 || (ready < 0 && errno == EINTR)) return false;
  int error = 0;
  socklen_t len = sizeof error;
  failed = ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0;
  return !failed;
}

}  // namespace

SocketPrinterPort::SocketPrinterPort(std::string host, std::string port, double timeout_seconds,
                                     Resolver resolver)
    : stall_(timeout_seconds), lookup_(std::move(host), std::move(port), std::move(resolver)) {}

SocketPrinterPort::~SocketPrinterPort() {
  Close();
}

void SocketPrinterPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connected_ = false;
}

void SocketPrinterPort::Rearm() {
  stall_.Rearm();
  lookup_failed_ = false;
  rearmed_ = true;  // the rest waits for the next step, which may be a long time coming
}

void SocketPrinterPort::NextAddress() {
  next_ = addresses_.empty() ? 0 : (next_ + 1) % addresses_.size();
}

void SocketPrinterPort::FreshTry() {
  rearmed_ = false;
  if (fd_ >= 0 && !connected_) {
    // A connection still being made since an earlier step: taken if it is there by now,
    // else made again (to the next address), rather than waiting on its slowed retries.
    bool failed = false;
    if (Connected(fd_, 0, failed)) {
      connected_ = true;
    } else {
      Close();
      NextAddress();
    }
  }
  if (stale_ && fd_ < 0) {
    // No address answered last time: the printer may have moved.
    addresses_.clear();
    next_ = 0;
    stale_ = false;
  }
}

PrinterStatus SocketPrinterPort::Resolve(double deadline) {
  if (lookup_failed_) return PrinterStatus::kNotReady;
  if (!lookup_.Start()) {
    lookup_failed_ = true;
    return PrinterStatus::kNotReady;
  }
  std::optional<HostLookup::Result> result = lookup_.WaitUntil(deadline);
  if (!result) return PrinterStatus::kTimedOut;  // it goes on; a later step may collect it
  if (result->addresses.empty()) {
    lookup_failed_ = true;
    return PrinterStatus::kNotReady;
  }
  addresses_ = std::move(result->addresses);
  next_ = 0;
  return PrinterStatus::kOk;
}

bool SocketPrinterPort::StartConnecting() {
  const SocketAddress& a = addresses_[next_];
  const int fd = ::socket(a.family, a.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
  if (fd < 0) return false;
  const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length);
  if (rc != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  connected_ = rc == 0;
  return true;
}

PrinterStatus SocketPrinterPort::Connect(double deadline) {
  if (addresses_.empty()) {
    if (PrinterStatus found = Resolve(deadline); found != PrinterStatus::kOk) return found;
  }
  std::size_t started = 0;
  while (!connected_) {
    if (fd_ < 0) {
      if (started == addresses_.size()) {
        stale_ = true;
        return PrinterStatus::kNotReady;
      }
      ++started;
      if (!StartConnecting()) {
        NextAddress();
        continue;
      }
      if (connected_) break;
    }
    bool failed = false;
    if (Connected(fd_, MillisecondsUntil(deadline), failed)) {
      connected_ = true;
    } else if (failed) {
      Close();
      NextAddress();
    } else if (MonotonicSeconds() >= deadline) {
      return PrinterStatus::kTimedOut;  // still being made: looked at again next step
    }
  }
  stale_ = false;
  return PrinterStatus::kOk;
}

bool SocketPrinterPort::PeerHungUp() {
  // Whatever the printer says back (AppSocket printers may report status) is read and
  // dropped; an end of stream means it has hung up.
  for (;;) {
    char buf[512];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) continue;
    return n == 0 || (errno != EAGAIN && errno != EINTR);
  }
}

PrinterStatus SocketPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& sent) {
  sent = 0;
  if (rearmed_) FreshTry();
  double deadline = stall_.StepDeadline();
  // A printer that has hung up since the last step is called again before this one goes,
  // so that no step is sent into a connection that is already closed.
  if (connected_ && PeerHungUp()) Close();
  if (!connected_) {
    const PrinterStatus status = Connect(deadline);
    if (status == PrinterStatus::kTimedOut) stall_.TimedOut();
    if (status != PrinterStatus::kOk) return status;
  }
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL: a printer that hangs up reports EPIPE instead of killing the program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      stall_.Took(deadline);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, MillisecondsUntil(deadline));
      if (ready > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        stall_.TimedOut();  // the printer has stopped reading
        return PrinterStatus::kTimedOut;
      }
    }
    Close();  // the next step connects again
    return PrinterStatus::kNotReady;
  }
  return PrinterStatus::kOk;
}

}  // namespace lablox
