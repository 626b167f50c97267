// The printer targets against real files, pipes, terminals and loopback sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/devices/printer_target.h"
#include "platform/devices/printer_targets.h"

namespace lablox {
namespace {

// Drives printer ports through real descriptors and checks the status of each write and the bytes
// that arrive. Socket tests pair a port with a Listener on the loopback address, all in one
// thread: the port writes first, which makes it connect, and Accept then takes the connection from
// the queue. Hanging up, resetting or not reading on the Listener's side brings about the
// failures. The last test does the same for a path, with a pseudo-terminal as the device.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  // The span borrows the characters, so it must not outlive the string it was made from.
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A socket target without a port gets 9100, brackets around an IPv6 address are taken off, and a
// port must be a number in range: 0, 70000 and 91x0 are refused.
TEST(PrinterTarget, ParsesPathsAndSockets) {
  struct Case {
    const char* value;
    bool ok;
    PrinterTarget::Kind kind;
    const char* host;
    const char* port;
  } cases[] = {
      {"labels.prn", true, PrinterTarget::Kind::kPath, "", "9100"},
      {"/dev/usb/lp0", true, PrinterTarget::Kind::kPath, "", "9100"},
      {"socket://printer.local", true, PrinterTarget::Kind::kSocket, "printer.local", "9100"},
      {"socket://10.0.0.7:9101", true, PrinterTarget::Kind::kSocket, "10.0.0.7", "9101"},
      {"socket://[::1]:9100/", true, PrinterTarget::Kind::kSocket, "::1", "9100"},
      {"socket://[::1]", true, PrinterTarget::Kind::kSocket, "::1", "9100"},
      {"socket://", false, {}, "", ""},
      {"socket://:9100", false, {}, "", ""},
      {"socket://host:", false, {}, "", ""},
      {"socket://host:0", false, {}, "", ""},
      {"socket://host:70000", false, {}, "", ""},
      {"socket://host:91x0", false, {}, "", ""},
      {"socket://[::1", false, {}, "", ""},
      {"socket://a b", false, {}, "", ""},
      {"", false, {}, "", ""},
  };
  for (const Case& c : cases) {
    const auto t = ParsePrinterTarget(c.value);
    ASSERT_EQ(t.has_value(), c.ok) << c.value;
    // A refused row has no target to look into, so its other columns are only fillers.
    if (!t) continue;
    EXPECT_EQ(t->kind, c.kind) << c.value;
    if (t->kind == PrinterTarget::Kind::kSocket) {
      EXPECT_EQ(t->host, c.host);
      EXPECT_EQ(t->port, c.port);
    } else {
      EXPECT_EQ(t->path, c.value);
    }
  }
}

// A printer listening on a loopback port.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero here, so bind picks a free one and getsockname below reads back which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The kernel completes connections into this queue by itself, which lets a port connect and
    // write before the test calls Accept.
    EXPECT_EQ(::listen(fd_, 4), 0);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    ::close(fd_);
  }
  std::string Target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // A waiting connection makes the listening socket readable; the zero timeout asks without
  // waiting, and the caller stays in the queue.
  bool HasCaller() {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  // Blocks until a connection is queued, so the port must have connected first. An earlier peer is
  // closed and replaced.
  void Accept() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = ::accept(fd_, nullptr, nullptr);
    ASSERT_GE(peer_, 0);
  }
  // Shrinks the peer's receive buffer so that a printer that stops reading is soon full.
  void SmallBuffer() {
    int size = 4096;
    ::setsockopt(peer_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  // Takes at most n bytes, leaving later ones for the next call. It returns fewer if the peer
  // closes, an error occurs or nothing comes for five seconds.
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
  void HangUp() {
    ::close(peer_);
    // Keeps Accept and the destructor from closing the same descriptor number again.
    peer_ = -1;
  }
  // Hangs up with a reset, as a printer that is switched off mid-job may.
  void Reset() {
    // Lingering switched on with zero seconds makes close drop the connection with a reset instead
    // of an orderly end.
    linger off{1, 0};
    ::setsockopt(peer_, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    HangUp();
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

// The target must be one that parses, since the result is dereferenced without a check.
std::unique_ptr<PrinterPort> Open(const std::string& target, double timeout) {
  return OpenPrinterTarget(*ParsePrinterTarget(target), timeout);
}

TEST(SocketPrinter, ConnectsWhenFirstNeededAndSendsTheRawStream) {
  Listener printer;
  auto port = Open(printer.Target(), 2);
  EXPECT_FALSE(printer.HasCaller());
  // The literal is split because "\x1B0" would be read as one longer hex escape.
  EXPECT_EQ(port->Write(Bytes("\x1B@\x1B"
                              "0")),
            PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(port->Write(Bytes("LABEL\r\n\x0C")), PrinterStatus::kOk);
  // Both writes arrive as one stream on the same connection: 4 bytes and then 8.
  EXPECT_EQ(printer.Read(12),
            "\x1B@\x1B"
            "0LABEL\r\n\x0C");
}

TEST(SocketPrinter, APrinterThatHungUpIsCalledAgainBeforeTheNextStep) {
  Listener printer;
  auto port = Open(printer.Target(), 2);
  ASSERT_EQ(port->Write(Bytes("first")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(5), "first");
  printer.HangUp();
  // The hang-up is noticed before the next step goes, so the step is not sent into the
  // closed connection and lost; it goes on a new one (and SIGPIPE never ends the program).
  EXPECT_EQ(port->Write(Bytes("again")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(5), "again");
}

TEST(SocketPrinter, APrinterThatResetsTheConnectionIsCalledAgain) {
  Listener printer;
  auto port = Open(printer.Target(), 2);
  ASSERT_EQ(port->Write(Bytes("first")), PrinterStatus::kOk);
  printer.Accept();
  printer.Reset();
  PrinterStatus status = PrinterStatus::kOk;
  // Stops at the first failure, so the status checked below stands for every write made.
  for (int i = 0; i < 50 && status == PrinterStatus::kOk; ++i) status = port->Write(Bytes("x"));
  EXPECT_EQ(status, PrinterStatus::kOk);  // reconnected at once
  printer.Accept();
  EXPECT_EQ(printer.Read(1), "x");
}

TEST(SocketPrinter, APrinterThatStopsReadingTimesOut) {
  Listener printer;
  auto port = Open(printer.Target(), 0.3);
  ASSERT_EQ(port->Write(Bytes("x")), PrinterStatus::kOk);
  printer.Accept();
  printer.SmallBuffer();
  // 8 MiB, far more than the small receive buffer takes in; as nobody reads, the write cannot
  // finish.
  const std::string page(8 << 20, 'x');
  EXPECT_EQ(port->Write(Bytes(page)), PrinterStatus::kTimedOut);
}

TEST(SocketPrinter, NoPrinterListeningIsNotReady) {
  int port_number = 0;
  {
    // Leaving this block closes the listener, so its port number is one where nobody listens any
    // more.
    Listener gone;
    port_number = gone.port();
  }
  auto port = Open("socket://127.0.0.1:" + std::to_string(port_number), 1);
  EXPECT_EQ(port->Write(Bytes("x")), PrinterStatus::kNotReady);
  // The .invalid domain is reserved and never resolves, so this fails at the name lookup instead
  // of the connection.
  auto nowhere = Open("socket://no-such-host.invalid", 1);
  EXPECT_EQ(nowhere->Write(Bytes("x")), PrinterStatus::kNotReady);
}

// A character device that goes away: the slave side of a pseudo-terminal whose master
// closes, as a USB printer does when it is unplugged.
TEST(DevicePrinter, ADeviceThatVanishesFailsAndIsOpenedAgainLater) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
  // The port opens the slave by its name; the master, still open here, keeps that device alive.
  PathPrinterPort port(name, 1);
  EXPECT_EQ(port.Write(Bytes("abc")), PrinterStatus::kOk);
  char got[8] = {};
  pollfd p{master, POLLIN, 0};
  ASSERT_GT(::poll(&p, 1, 2000), 0);
  EXPECT_EQ(::read(master, got, sizeof got), 3);
  ::close(master);
  EXPECT_NE(port.Write(Bytes("def")), PrinterStatus::kOk);
  EXPECT_NE(port.Write(Bytes("ghi")), PrinterStatus::kOk);  // reopening fails too
}

}  // namespace
}  // namespace lablox
