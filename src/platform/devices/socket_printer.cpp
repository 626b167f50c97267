#include "platform/devices/socket_printer.h"

#include <fcntl.h>
#include <netdb.h>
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

}  // namespace

SocketPrinterPort::SocketPrinterPort(std::string host, std::string port, double timeout_seconds)
    : host_(std::move(host)), port_(std::move(port)), timeout_(timeout_seconds) {}

SocketPrinterPort::~SocketPrinterPort() {
  Close();
}

void SocketPrinterPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

PrinterStatus SocketPrinterPort::Connect(double deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0) {
    return PrinterStatus::kNotReady;
  }
  PrinterStatus status = PrinterStatus::kNotReady;
  for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
    const int fd =
        ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      rc = ::poll(&p, 1, MillisecondsUntil(deadline));
      if (rc == 0) {
        status = PrinterStatus::kTimedOut;
        ::close(fd);
        continue;
      }
      int error = 0;
      socklen_t len = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
      rc = rc > 0 && error == 0 ? 0 : -1;
    }
    if (rc == 0) {
      fd_ = fd;
      status = PrinterStatus::kOk;
    } else {
      ::close(fd);
    }
  }
  ::freeaddrinfo(found);
  return status;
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
  const double deadline = MonotonicSeconds() + timeout_;
  // A printer that has hung up since the last step is called again before this one goes,
  // so that no step is sent into a connection that is already closed.
  if (fd_ >= 0 && PeerHungUp()) Close();
  if (fd_ < 0) {
    if (PrinterStatus connected = Connect(deadline); connected != PrinterStatus::kOk) {
      return connected;
    }
  }
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL: a printer that hangs up reports EPIPE instead of killing the program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, MillisecondsUntil(deadline));
      if (ready > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
      if (ready == 0) return PrinterStatus::kTimedOut;  // the printer has stopped reading
    }
    Close();  // the next step connects again
    return PrinterStatus::kNotReady;
  }
  return PrinterStatus::kOk;
}

}  // namespace lablox
