// The printer targets against real files, pipes, terminals and loopback sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/targets/printer_targets.h"
#include "platform/devices/path_printer.h"
#include "platform/devices/socket_printer.h"
#include "support/ends_within.h"
#include "support/loopback_listener.h"
#include "support/reading_end.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

using test::Listener;
using test::ReadFrom;

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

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

std::unique_ptr<PrinterPort> Open(const std::string& target, double timeout) {
  return OpenPrinterTarget(*ParsePrinterTarget(target), timeout);
}

TEST(SocketPrinter, ConnectsWhenFirstNeededAndSendsTheRawStream) {
  Listener printer;
  auto port = Open(printer.Target(), 2);
  EXPECT_FALSE(printer.HasCaller());
  EXPECT_EQ(port->Write(Bytes("\x1B@\x1B"
                              "0")),
            PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(port->Write(Bytes("LABEL\r\n\x0C")), PrinterStatus::kOk);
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

// A reset throws away what the printer had not read: it has let the port down, and is not
// called again for every step (a printer that hangs up at once would be called for each),
// only once the user acts.
TEST(SocketPrinter, APrinterThatResetsTheConnectionIsCalledAgainOnlyWhenRearmed) {
  Listener printer;
  auto port = Open(printer.Target(), 2);
  ASSERT_EQ(port->Write(Bytes("first")), PrinterStatus::kOk);
  printer.Accept();
  printer.Reset();
  for (int step = 0; step < 3; ++step) {
    EXPECT_EQ(port->Write(Bytes("x")), PrinterStatus::kNotReady);
    EXPECT_EQ(port->RefusalReason(PrinterStatus::kNotReady), "Connection reset by peer");
  }
  EXPECT_FALSE(printer.HasCaller(100));
  port->Rearm();
  EXPECT_EQ(port->Write(Bytes("again")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(5), "again");
}

TEST(SocketPrinter, APrinterThatStopsReadingTimesOut) {
  Listener printer;
  auto port = Open(printer.Target(), 0.3);
  ASSERT_EQ(port->Write(Bytes("x")), PrinterStatus::kOk);
  printer.Accept();
  printer.SmallBuffer();
  const std::string page(8 << 20, 'x');
  EXPECT_EQ(port->Write(Bytes(page)), PrinterStatus::kTimedOut);
}

TEST(SocketPrinter, NoPrinterListeningIsNotReady) {
  int port_number = 0;
  {
    Listener gone;
    port_number = gone.port();
  }
  auto port = Open("socket://127.0.0.1:" + std::to_string(port_number), 1);
  EXPECT_EQ(port->Write(Bytes("x")), PrinterStatus::kNotReady);
  auto nowhere = Open("socket://no-such-host.invalid", 1);
  EXPECT_EQ(nowhere->Write(Bytes("x")), PrinterStatus::kNotReady);
}

TEST(SocketPrinter, AConnectionNotAnsweredStallsThePrinterUntilRearmed) {
  Listener printer(0);  // room for one caller, which the test takes
  const int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(printer.port()));
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  SocketPrinterPort port("127.0.0.1", printer.Port(), 0.5);
  // The call is not answered: one wait, then each step looks at it and goes on.
  test::ExpectEndsWithin(20, [&] {
    for (int step = 0; step < 99; ++step) {
      EXPECT_EQ(port.Write(Bytes("lost")), PrinterStatus::kTimedOut);
    }
  });
  printer.Accept();  // the test's caller: there is room again
  port.Rearm();
  EXPECT_EQ(port.Write(Bytes("late")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(4), "late");
  ::close(caller);
}

// A printer stops reading and its buffers fill: the step that finds it so waits the
// timeout, and later steps are tried once without waiting, until it takes bytes again;
// from then on it is waited for as usual.
TEST(StalledPrinter, APrinterThatTakesBytesAgainIsNoLongerStalled) {
  test::TempFolder folder("stall");
  const std::string fifo = (folder / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int fifo_reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo_reader, 0);
  Listener listener;
  struct Case {
    const char* name;
    std::unique_ptr<PrinterPort> port;
    std::function<int()> reading_end;  // called once the printer has its first bytes
    std::size_t filler;                // more than its buffers hold
  } cases[] = {
      {"fifo", std::make_unique<PathPrinterPort>(fifo, 1), [&] { return fifo_reader; }, 1 << 20},
      {"socket", std::make_unique<SocketPrinterPort>("127.0.0.1", listener.Port(), 1),
       [&] {
         listener.Accept();
         return listener.peer();
       },
       8 << 20},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string filler(c.filler, 'f');
    std::size_t accepted = 0;
    ASSERT_EQ(c.port->Take(Bytes(filler), accepted), PrinterStatus::kTimedOut);
    ASSERT_GT(accepted, 0u);
    const int fd = c.reading_end();
    // Stalled, a step goes only if there is room for it at once (a socket may have some).
    const std::string next = "next";
    std::size_t taken = 0;
    const PrinterStatus status = c.port->Take(Bytes(next), taken);
    EXPECT_TRUE(status == PrinterStatus::kTimedOut ? taken == 0 : taken == next.size());
    const std::size_t arrived = accepted + taken;
    EXPECT_TRUE(ReadFrom(fd, arrived) == filler.substr(0, accepted) + next.substr(0, taken));
    EXPECT_EQ(c.port->Write(Bytes("again")), PrinterStatus::kOk);
    // The printer pauses, then reads on: the page finds it full, waits, and goes whole.
    const std::string page(c.filler, 'p');
    std::string got;
    std::thread reader([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      got = ReadFrom(fd, 5 + page.size());
    });
    EXPECT_EQ(c.port->Write(Bytes(page)), PrinterStatus::kOk);
    reader.join();
    EXPECT_TRUE(got == "again" + page) << got.size() << " bytes arrived";
  }
  ::close(fifo_reader);
}

// A character device that goes away: the slave side of a pseudo-terminal whose master
// closes, as a USB printer does when it is unplugged.
TEST(DevicePrinter, ADeviceThatVanishesFailsAndIsOpenedAgainLater) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  ::close(slave);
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
