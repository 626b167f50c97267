#include "platform/devices/socket_printer.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/monotonic.h"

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
  failed_ = false;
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
  // Little waits in the system unacknowledged, so little is in doubt when the printer goes.
  const int size = kSendBuffer;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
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

SocketPrinterPort::Peer SocketPrinterPort::PeerState(int& error) {
  // Whatever the printer says back (AppSocket printers may report status) is read and
  // dropped; an end of stream means it has hung up.
  for (;;) {
    char buf[512];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) continue;
    if (n == 0) return Peer::kHungUp;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return Peer::kUp;
    error = errno;
    return Peer::kReset;
  }
}

std::uint64_t SocketPrinterPort::Unacknowledged() const {
  // What the connection has taken and the printer has not acknowledged, sent or not.
  int n = 0;
  const std::uint64_t open = taken_ - settled_;
  if (::ioctl(fd_, SIOCOUTQ, &n) != 0 || n < 0) return open;
  return std::min(open, static_cast<std::uint64_t>(n));
}

void SocketPrinterPort::Fail(std::string reason) {
  const std::uint64_t unacknowledged = Unacknowledged();
  if (unacknowledged > 0) lost_.push_back({taken_ - unacknowledged, taken_, reason});
  settled_ = taken_;
  reason_ = std::move(reason);
  failed_ = true;
  // A reset, so that what was counted lost is not sent later after all.
  const linger reset{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  Close();
}

bool SocketPrinterPort::StillUp() {
  int error = 0;
  const Peer peer = PeerState(error);
  if (peer == Peer::kUp) return true;
  if (peer == Peer::kReset) {
    // The printer threw away what it had not read, perhaps more than it left unacknowledged.
    Fail(std::strerror(error));
  } else if (Unacknowledged() > 0) {
    Fail("the printer hung up");
  } else {
    // It read every byte and hung up, as between jobs: the next step calls it again.
    settled_ = taken_;
    Close();
  }
  return false;
}

StreamNews SocketPrinterPort::Stream() {
  if (connected_) settled_ = taken_ - Unacknowledged();
  return StreamNews{settled_, std::exchange(lost_, {})};
}

bool SocketPrinterPort::Drain() {
  if (!connected_) return true;
  double deadline = stall_.StepDeadline();
  std::uint64_t left = Unacknowledged();
  int nap_ms = 1;
  while (left > 0) {
    if (!StillUp()) return false;
    if (MonotonicSeconds() >= deadline) {
      stall_.TimedOut();
      return false;
    }
    // There is no word for an empty send queue: it is looked at again after a short nap,
    // cut short when the printer answers or hangs up.
    pollfd p{fd_, POLLIN | POLLRDHUP, 0};
    ::poll(&p, 1, std::min(nap_ms, MillisecondsUntil(deadline)));
    nap_ms = std::min(2 * nap_ms, 50);
    const std::uint64_t now_left = Unacknowledged();
    if (now_left < left) stall_.Took(deadline);  // it takes bytes: it is waited for on
    left = now_left;
  }
  settled_ = taken_;
  return true;
}

long SocketPrinterPort::EndRun(std::string_view /*addressee*/) {
  // A printer still taking the run is waited for; one that has stopped stays in doubt
  // until the end, as it may yet read on.
  Drain();
  return 0;
}

void SocketPrinterPort::Finish() {
  if (!Drain() && connected_) Fail(std::string(StatusText(PrinterStatus::kTimedOut)));
  Close();
}

std::string SocketPrinterPort::RefusalReason(PrinterStatus status) const {
  if (failed_ && status == PrinterStatus::kNotReady) return reason_;
  return PrinterPort::RefusalReason(status);
}

PrinterStatus SocketPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& sent) {
  sent = 0;
  const bool fresh = rearmed_;
  if (rearmed_) FreshTry();
  // A printer that lost bytes is not called again until the user acts.
  if (failed_) return PrinterStatus::kNotReady;
  double deadline = stall_.StepDeadline();
  // A printer that has hung up since the last step is called again before this one goes,
  // so that no step is sent into a connection that is already closed; unless it lost
  // bytes in going and the user has not acted since.
  if (connected_ && !StillUp() && failed_) {
    if (!fresh) return PrinterStatus::kNotReady;
    failed_ = false;
  }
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
      taken_ += static_cast<std::uint64_t>(n);
      stall_.Took(deadline);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    int error = n < 0 ? errno : EIO;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, MillisecondsUntil(deadline));
      if (ready > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        stall_.TimedOut();  // the printer has stopped reading
        return PrinterStatus::kTimedOut;
      }
      socklen_t len = sizeof error;
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error == 0) error = EPIPE;
    }
    Fail(error == EPIPE ? "the printer hung up" : std::strerror(error));
    return PrinterStatus::kNotReady;
  }
  return PrinterStatus::kOk;
}

}  // namespace lablox
