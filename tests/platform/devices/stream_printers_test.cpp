// Network printers and pipes as byte streams: what the port says the printer has is what
// reached it, what it says is lost never arrives, and the end of a run waits for the rest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/devices/path_printer.h"
#include "platform/devices/socket_printer.h"
#include "support/loopback_listener.h"
#include "support/reading_end.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Bytes that tell where they are in the stream, so that a part of it is known by its text.
std::string Counting(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; s.size() < n; ++i) s += std::to_string(i) + ",";
  s.resize(n);
  return s;
}

// The printer stops reading: what it acknowledged (its buffer) is what the port says it has
// at the end; the rest is lost, and the reset that ends the session keeps it from coming.
TEST(SocketStream, APrinterThatStopsReadingHasExactlyWhatThePortSaysAtTheEnd) {
  Listener printer;
  printer.SmallReceiveBuffers();
  SocketPrinterPort port("127.0.0.1", printer.Port(), 0.3);
  ASSERT_EQ(port.Write(Bytes("x")), PrinterStatus::kOk);
  printer.Accept();
  ASSERT_EQ(printer.Read(1), "x");
  const std::string page = Counting(1 << 20);
  std::size_t accepted = 0;
  ASSERT_EQ(port.Take(Bytes(page), accepted), PrinterStatus::kTimedOut);
  // The small send buffer holds little of what the printer does not read.
  EXPECT_LT(accepted, 256u * 1024);
  port.EndRun("");  // stalled: not waited for again
  port.Finish();
  const StreamNews news = port.Stream();
  EXPECT_EQ(news.settled, 1 + accepted);
  ASSERT_EQ(news.lost.size(), 1u);
  EXPECT_EQ(news.lost[0].to, 1 + accepted);
  EXPECT_EQ(news.lost[0].reason, "timed out");
  const std::size_t had = news.lost[0].from - 1;
  EXPECT_GT(had, 0u);
  const std::string arrived = printer.ReadToEnd();
  EXPECT_EQ(arrived.size(), had);
  EXPECT_TRUE(arrived == page.substr(0, had));
}

// The printer reads some and resets: what it read is never counted lost, and at most its
// receive buffer's worth (acknowledged, then thrown away) is counted as taken beyond it. It
// is not called again until rearmed.
TEST(SocketStream, APrinterThatResetsLosesWhatItDidNotAcknowledge) {
  Listener printer;
  printer.SmallReceiveBuffers();
  SocketPrinterPort port("127.0.0.1", printer.Port(), 5);
  ASSERT_EQ(port.Write(Bytes("x")), PrinterStatus::kOk);
  printer.Accept();
  int buffer = 0;
  socklen_t len = sizeof buffer;
  ::getsockopt(printer.peer(), SOL_SOCKET, SO_RCVBUF, &buffer, &len);
  constexpr std::size_t kRead = 20000;
  std::string arrived;
  std::thread reader([&] {
    arrived = printer.Read(1 + kRead);
    printer.Reset();
  });
  const std::string page = Counting(1 << 20);
  std::size_t accepted = 0;
  EXPECT_EQ(port.Take(Bytes(page), accepted), PrinterStatus::kNotReady);
  reader.join();
  ASSERT_EQ(arrived.size(), 1 + kRead);
  const StreamNews news = port.Stream();
  EXPECT_EQ(news.settled, 1 + accepted);
  ASSERT_EQ(news.lost.size(), 1u);
  EXPECT_EQ(news.lost[0].to, 1 + accepted);
  EXPECT_GE(news.lost[0].from, 1 + kRead);
  EXPECT_LE(news.lost[0].from, 1 + kRead + static_cast<std::size_t>(buffer));
  EXPECT_EQ(port.Write(Bytes("y")), PrinterStatus::kNotReady);
  EXPECT_FALSE(printer.HasCaller(100));
  port.Rearm();
  EXPECT_EQ(port.Write(Bytes("z")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(1), "z");
}

// A printer that hangs up having read everything loses nothing, and is called again.
TEST(SocketStream, APrinterThatHangsUpAfterReadingAllLosesNothing) {
  Listener printer;
  SocketPrinterPort port("127.0.0.1", printer.Port(), 2);
  ASSERT_EQ(port.Write(Bytes("first")), PrinterStatus::kOk);
  printer.Accept();
  ASSERT_EQ(printer.Read(5), "first");
  printer.HangUp();
  EXPECT_EQ(port.Write(Bytes("again")), PrinterStatus::kOk);
  printer.Accept();
  EXPECT_EQ(printer.Read(5), "again");
  const StreamNews news = port.Stream();
  EXPECT_TRUE(news.lost.empty());
  EXPECT_EQ(news.settled, 10u);
}

// The end of a run waits for a printer that is slow to read, until it has every byte.
TEST(SocketStream, TheEndOfARunWaitsUntilThePrinterHasEveryByte) {
  Listener printer;
  printer.SmallReceiveBuffers();
  SocketPrinterPort port("127.0.0.1", printer.Port(), 10);
  ASSERT_EQ(port.Write(Bytes("x")), PrinterStatus::kOk);
  printer.Accept();
  ASSERT_EQ(printer.Read(1), "x");
  std::string arrived;
  const std::string page = Counting(20 * 1024);
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    arrived = printer.Read(page.size());
  });
  // More than the printer's buffer holds: part of it waits in the port.
  ASSERT_EQ(port.Write(Bytes(page)), PrinterStatus::kOk);
  port.EndRun("Ada");
  const StreamNews news = port.Stream();
  reader.join();
  EXPECT_EQ(news.settled, 1 + page.size());
  EXPECT_TRUE(news.lost.empty());
  EXPECT_TRUE(arrived == page);
}

struct FifoStream : ::testing::Test {
  TempFolder folder{"fifo_stream"};
  std::string fifo = (folder / "lp").string();
  int reader = -1;
  void SetUp() override {
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
  }
  void TearDown() override {
    if (reader >= 0) ::close(reader);
  }
};

// The reader takes 10 KB and goes: what is still in the pipe is lost, and exactly that.
TEST_F(FifoStream, WhatIsStillInThePipeWhenTheReaderGoesIsLost) {
  PathPrinterPort port(fifo, 1);
  ASSERT_TRUE(port.Streams());
  const std::string page = Counting(30000);
  ASSERT_EQ(port.Write(Bytes(page)), PrinterStatus::kOk);
  EXPECT_EQ(port.Stream().settled, 0u);
  const std::string arrived = ReadFrom(reader, 10240);
  ASSERT_EQ(arrived.size(), 10240u);
  EXPECT_EQ(port.Stream().settled, 10240u);
  ::close(reader);
  reader = -1;
  EXPECT_NE(port.Write(Bytes("next")), PrinterStatus::kOk);
  EXPECT_EQ(port.RefusalReason(PrinterStatus::kNotReady), "nothing reads the pipe");
  const StreamNews news = port.Stream();
  ASSERT_EQ(news.lost.size(), 1u);
  EXPECT_EQ(news.lost[0].from, 10240u);
  EXPECT_EQ(news.lost[0].to, page.size());
  EXPECT_EQ(news.lost[0].reason, "nothing reads the pipe");
  EXPECT_EQ(news.settled, page.size());
}

// The end of a run waits for a reader that pauses; one that never reads is given the
// timeout, and what it left in the pipe counts as lost at the end.
TEST_F(FifoStream, TheEndOfARunWaitsForThePipeToEmpty) {
  PathPrinterPort port(fifo, 10);
  const std::string page = Counting(30000);
  ASSERT_EQ(port.Write(Bytes(page)), PrinterStatus::kOk);
  std::string arrived;
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    arrived = ReadFrom(reader, page.size());
  });
  port.EndRun("Ada");
  const StreamNews news = port.Stream();
  late.join();
  EXPECT_EQ(news.settled, page.size());
  EXPECT_TRUE(news.lost.empty());
  EXPECT_TRUE(arrived == page);

  PathPrinterPort stuck(fifo, 0.2);
  ASSERT_EQ(stuck.Write(Bytes("never read")), PrinterStatus::kOk);
  stuck.EndRun("Bob");
  stuck.Finish();
  const StreamNews left = stuck.Stream();
  ASSERT_EQ(left.lost.size(), 1u);
  EXPECT_EQ(left.lost[0].from, 0u);
  EXPECT_EQ(left.lost[0].to, 10u);
  EXPECT_EQ(left.lost[0].reason, "timed out");
}

TEST(PathStream, AFileOrADeviceIsNoStream) {
  TempFolder folder{"no_stream"};
  EXPECT_FALSE(PathPrinterPort((folder / "out.prn").string(), 1).Streams());
  EXPECT_FALSE(PathPrinterPort("/dev/null", 1).Streams());
}

}  // namespace
}  // namespace lablox::test
