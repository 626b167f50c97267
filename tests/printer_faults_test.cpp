// Print runs against printers that fail for real: a full disk, a pipe nobody reads, a
// network printer that hangs up or stops reading. The run completes its count, and what a
// printer accepted arrives once, in order.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/devices/printer_target.h"
#include "platform/devices/socket_printer.h"
#include "support/headless_pc.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

struct RunResult {
  int labels_printed = 0;
  bool continue_prompt = false;
};

// Chooses the 4.0 x 2.0 label, types a name, asks for the labels and prints them; the
// script ends on the continue prompt.
RunResult PrintLabels(PrinterPort& port, const TempFolder& folder, int count) {
  HeadlessBackend backend;
  ToneRecorder tones;
  Machine machine(MachineParts{backend, port, tones, folder.path(), "", 1});
  Program program(machine);
  backend.AddKey(kEnter);
  for (char c : std::string("Jo Doe")) backend.AddKey(Key::Char(static_cast<std::uint8_t>(c)));
  for (int field = 0; field < 9; ++field) backend.AddKey(kEnter);
  backend.AddKey(Key::Char(static_cast<std::uint8_t>('0' + count)));
  backend.AddKey(kEnter);
  backend.AddKey(Key::Char(' '));
  try {
    RunProgram(program);
  } catch (const ScriptEnded&) {
  }
  return {program.s.LabelsPrinted, program.s.HelpContext == 3};
}

std::string ExpectedStream(const TempFolder& folder, int count) {
  CapturePrinter capture;
  PrintLabels(capture, folder, count);
  return {capture.bytes().begin(), capture.bytes().end()};
}

struct PrinterFaultsTest : ::testing::Test {
  TempFolder folder{"faults"};
  void SetUp() override { folder.Write("RETADDRS.TXT", "LABLOX Demo Office\r\n17 Sample St\r\n"); }
};

TEST_F(PrinterFaultsTest, AFullDiskOrAPipeNobodyReadsDoesNotStopTheRun) {
  ASSERT_EQ(::mkfifo((folder / "lp").c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/full"), (folder / "lp").string()}) {
    PathPrinterPort port(target, 0.05);
    const RunResult run = PrintLabels(port, folder, 3);
    EXPECT_EQ(run.labels_printed, 3) << target;
    EXPECT_TRUE(run.continue_prompt) << target;
  }
}

// A network printer on a loopback port. The program's connections wait in its backlog;
// the test takes them when it likes.
class LoopbackPrinter {
 public:
  LoopbackPrinter() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = std::to_string(ntohs(a.sin_port));
    ::listen(fd_, 4);
  }
  ~LoopbackPrinter() { ::close(fd_); }
  const std::string& port() const { return port_; }

  // Takes the next connection and reads what has arrived on it, to its end when the program
  // has closed it; then hangs up.
  std::string TakeAndHangUp() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return "(no connection)";
    const int peer = ::accept(fd_, nullptr, nullptr);
    std::string bytes;
    char buf[4096];
    for (;;) {
      const ssize_t n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(peer);
    return bytes;
  }

 private:
  int fd_ = -1;
  std::string port_;
};

// Passes writes on, and after the nth one lets the test act.
class HookedPort : public PrinterPort {
 public:
  HookedPort(PrinterPort& next, int nth, std::function<void()> hook)
      : next_(next), nth_(nth), hook_(std::move(hook)) {}
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    const PrinterStatus status = next_.Take(bytes, accepted);
    if (++writes_ == nth_) hook_();
    return status;
  }

 private:
  PrinterPort& next_;
  int nth_;
  int writes_ = 0;
  std::function<void()> hook_;
};

TEST_F(PrinterFaultsTest, ANetworkPrinterThatHangsUpMidLabelIsCalledAgainAndLosesNothing) {
  const std::string expected = ExpectedStream(folder, 3);
  LoopbackPrinter printer;
  std::string first;
  auto socket = std::make_unique<SocketPrinterPort>("127.0.0.1", printer.port(), 2);
  // The printer hangs up after the 30th step, in the middle of the first label.
  HookedPort port(*socket, 30, [&] { first = printer.TakeAndHangUp(); });
  const RunResult run = PrintLabels(port, folder, 3);
  socket.reset();  // the end of the program closes the second connection
  const std::string second = printer.TakeAndHangUp();
  EXPECT_EQ(run.labels_printed, 3);
  EXPECT_TRUE(run.continue_prompt);
  ASSERT_FALSE(first.empty());
  ASSERT_LT(first.size(), expected.size() / 3);
  // Every step arrived once, in order: the first connection's, then the second's.
  EXPECT_EQ(first + second, expected);
}

}  // namespace
}  // namespace lablox::test
