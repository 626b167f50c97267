// The IPP port's waits end within its timeout: it looks its printer's host up itself and
// has libcups connect to the addresses it found, and a TLS handshake that never ends
// costs it no more than the timeout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>

#include "app/targets/ipp_printer.h"

namespace lablox {
namespace {

// A resolver that answers, with the loopback address, only once it is let.
struct GatedResolver {
  std::shared_ptr<std::promise<void>> gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  ~GatedResolver() { Open(); }
  void Open() {
    if (gate) gate->set_value();
    gate.reset();
  }
  Resolver Function() const {
    return [open = open](const char*, const char* port, const addrinfo* hints, addrinfo** found) {
      open.wait();
      return ::getaddrinfo("127.0.0.1", port, hints, found);
    };
  }
};

// A printer that takes connections and never answers.
struct SilentPrinter {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  SilentPrinter() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 4) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
  }
  ~SilentPrinter() { ::close(fd); }
  bool Connected() const {
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client >= 0) ::close(client);
    return client >= 0;
  }
};

TEST(IppPrinterBounds, ALookupThatDoesNotAnswerCostsOneTimeoutAndIsCollectedLater) {
  SilentPrinter printer;
  ASSERT_GT(printer.port, 0);
  ASSERT_EQ(::fcntl(printer.fd, F_SETFL, O_NONBLOCK), 0);
  GatedResolver resolver;
  IppTarget target;
  target.uri = "ipp://printer.test:" + std::to_string(printer.port) + "/ipp/print";
  IppPrinterPort port(target, 0.3, {}, {}, resolver.Function());
  const auto label = [&] {
    port.Write(std::span(reinterpret_cast<const std::uint8_t*>("Ada\r\n\x0C"), 6));
  };
  label();
  EXPECT_EQ(port.EndRun("Ada"), 1);
  EXPECT_EQ(port.RefusalReason(PrinterStatus::kIoError), "looking up printer.test timed out");
  EXPECT_FALSE(printer.Connected());
  // The answer comes meanwhile: the next run connects where it says, without a lookup of
  // libcups's own (which knows no printer.test), and waits for the answer no longer than
  // the timeout.
  resolver.Open();
  label();
  EXPECT_EQ(port.EndRun("Ada"), 1);
  EXPECT_EQ(port.RefusalReason(PrinterStatus::kIoError), "the printer did not answer: timed out");
  EXPECT_TRUE(printer.Connected());
}

TEST(IppPrinterBounds, ATlsHandshakeNeverAnsweredCostsOneTimeout) {
  SilentPrinter printer;
  ASSERT_GT(printer.port, 0);
  ASSERT_EQ(::fcntl(printer.fd, F_SETFL, O_NONBLOCK), 0);
  IppTarget target;
  target.uri = "ipps://127.0.0.1:" + std::to_string(printer.port) + "/ipp/print";
  IppPrinterPort port(target, 0.3);
  port.Write(std::span(reinterpret_cast<const std::uint8_t*>("Ada\r\n\x0C"), 6));
  EXPECT_EQ(port.EndRun("Ada"), 1);
  // (libcups alone would give up after ten seconds, "Error in the pull function.")
  EXPECT_EQ(port.RefusalReason(PrinterStatus::kIoError),
            "cannot connect to 127.0.0.1:" + std::to_string(printer.port) + ": timed out");
  EXPECT_TRUE(printer.Connected());
}

}  // namespace
}  // namespace lablox
