#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lablox::test {

// A network printer listening on a loopback port. Connections wait in its backlog until the
// test accepts them; with a backlog of 0 a second caller is left waiting to be answered.
class Listener {
 public:
  explicit Listener(int backlog = 4) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    EXPECT_EQ(::listen(fd_, backlog), 0);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    ::close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::string Target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  std::string Port() const { return std::to_string(port_); }

  bool HasCaller(int wait_ms = 0) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, wait_ms) > 0;
  }
  void Accept() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = ::accept(fd_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  // Gives the connections to come a small receive buffer from the start, so that little
  // is acknowledged that the printer has not read.
  void SmallReceiveBuffers() {
    int size = 4096;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  // Shrinks the peer's receive buffer so that a printer that stops reading is soon full.
  void SmallBuffer() {
    int size = 4096;
    ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  // Reads n bytes, or what comes before the peer has been quiet for five seconds.
  std::string Read(std::size_t n) {
    std::string got;
    while (got.size() < n) {
      char buf[4096];
      pollfd p{peer_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) break;
      const ssize_t r = ::read(peer_, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    return got;
  }
  // Reads to the end of the stream (the caller has closed its side).
  std::string ReadToEnd() {
    std::string got;
    for (;;) {
      const std::string more = Read(1 << 16);
      if (more.empty()) return got;
      got += more;
    }
  }
  void HangUp() {
    ::close(peer_);
    peer_ = -1;
  }
  // Hangs up with a reset, as a printer that is switched off mid-job may.
  void Reset() {
    linger off{1, 0};
    ::setsockopt(peer_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    HangUp();
  }
  int peer() const { return peer_; }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

}  // namespace lablox::test
