// lablox --merge to network printers and pipes that fail as real ones do: one that hangs up
// at once, one that resets after some KB, one that never reads, a pipe whose reader goes.
// Each ends with status 3, and the summary's count of whole labels is true to the bytes
// that arrived: no label that arrived is counted lost, and none counted whole is missing,
// beyond what the printer acknowledged and then threw away (its receive buffer at most).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/command_run.h"
#include "support/label_session.h"
#include "support/loopback_listener.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

constexpr int kAddresses = 300;
constexpr std::string_view kLabelEnd = "\n\x0C\r\n";  // a label's last line, then its feed

// A network printer on a loopback port, on a thread of its own while the program runs.
class FaultyPrinter {
 public:
  enum class Fault { kNone, kHangsUpAtOnce, kResetsAfter, kNeverReads };

  FaultyPrinter(Fault fault, std::size_t reset_after = 0)
      : fault_(fault), reset_after_(reset_after) {
    listener_.SmallReceiveBuffers();
    thread_ = std::thread([this] { Serve(); });
  }
  ~FaultyPrinter() { Stop(); }

  std::string Target() const { return listener_.Target(); }
  // Stops taking calls; a printer that never read reads now what it holds. Every byte
  // that reached the printer, all its connections' in order.
  const std::string& Stop() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
      for (int peer : held_) {
        got_ += Drain(peer);
        ::close(peer);
      }
      held_.clear();
    }
    return got_;
  }
  int connections() const { return connections_; }
  int receive_buffer() const { return receive_buffer_; }

 private:
  // What the connection holds now, read to its end or its reset.
  static std::string Drain(int peer) {
    std::string got;
    char buf[4096];
    for (;;) {
      const ssize_t n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) return got;
      got.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Sends the acknowledgement of what has come at once, rather than after the usual delay.
  static void Acknowledge(int peer) {
    const int on = 1;
    ::setsockopt(peer, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
  }

  // Reads up to `limit` bytes (all when 0) until the caller hangs up or the test stops,
  // acknowledging each read at once, so that what it read it has acknowledged.
  std::string ReadFrom(int peer, std::size_t limit) {
    std::string got;
    char buf[4096];
    while (limit == 0 || got.size() < limit) {
      Acknowledge(peer);
      pollfd p{peer, POLLIN, 0};
      if (::poll(&p, 1, 100) == 0) {
        if (stop_) break;
        continue;
      }
      std::size_t want = sizeof buf;
      if (limit != 0) want = std::min(want, limit - got.size());
      const ssize_t n = ::recv(peer, buf, want, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    Acknowledge(peer);
    return got;
  }

  void Serve() {
    while (!stop_) {
      if (!listener_.HasCaller(100)) continue;
      listener_.Accept();
      const int peer = ::dup(listener_.peer());
      ++connections_;
      socklen_t len = sizeof receive_buffer_;
      ::getsockopt(peer, SOL_SOCKET, SO_RCVBUF, &receive_buffer_, &len);
      switch (fault_) {
        case Fault::kNone:
          got_ += ReadFrom(peer, 0);
          ::close(peer);
          break;
        case Fault::kHangsUpAtOnce:
          ::close(peer);
          break;
        case Fault::kResetsAfter: {
          got_ += ReadFrom(peer, reset_after_);
          // With bytes waiting unread the system may hold back the acknowledgement of the
          // last ones read for its timer (200 ms at most): it goes before the reset.
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          const linger reset{1, 0};
          ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
          ::close(peer);
          break;
        }
        case Fault::kNeverReads:
          held_.push_back(peer);
          break;
      }
      listener_.HangUp();  // the test's own copy of the connection
    }
  }

  Listener listener_;
  Fault fault_;
  std::size_t reset_after_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string got_;
  std::vector<int> held_;
  int connections_ = 0;
  int receive_buffer_ = 0;
};

// What the summary says: the labels the runs finished, and how many of them are incomplete.
struct Summary {
  int labels = -1;
  int incomplete = 0;
};

// The number that follows `before` in the text, or -1.
int NumberAfter(const std::string& text, const std::string& before) {
  const std::size_t at = text.find(before);
  if (at == std::string::npos) return -1;
  const std::size_t digits = at + before.size();
  const std::size_t end = text.find_first_not_of("0123456789", digits);
  if (end == digits) return -1;
  return std::stoi(text.substr(digits, end - digits));
}

Summary SummaryOf(const std::string& err) {
  Summary s;
  s.labels = NumberAfter(err, "lablox: ");
  if (const int some = NumberAfter(err, "some labels are incomplete ("); some >= 0) {
    s.incomplete = some;
  } else if (err.find("every label is incomplete") != std::string::npos ||
             err.find("no label reached it") != std::string::npos) {
    s.incomplete = s.labels;
  } else if (err.find("one label is incomplete") != std::string::npos ||
             err.find("the label is incomplete") != std::string::npos) {
    s.incomplete = 1;
  }
  return s;
}

struct StreamPrintersTest : ::testing::Test {
  TempFolder folder{"stream_printers"};
  std::vector<std::string> labels;  // each label's bytes, its set-up included, as sent

  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
    std::string list = "Name,Street,City,State,Zip\n";
    for (int i = 0; i < kAddresses; ++i) {
      list += "Person " + std::to_string(1000 + i) + "," + std::to_string(i) +
              " Main Street,Springfield,IL,62701\n";
    }
    folder.Write("list.csv", list);
    const CommandResult r = Merge("whole.out");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string stream = folder.Read("whole.out");
    std::size_t from = 0;
    for (std::size_t end = stream.find(kLabelEnd); end != std::string::npos;
         end = stream.find(kLabelEnd, from)) {
      labels.push_back(stream.substr(from, end + kLabelEnd.size() - from));
      from = end + kLabelEnd.size();
    }
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(kAddresses));
  }

  CommandResult Merge(const std::string& printer, const std::string& timeout = "5") {
    return RunCommand(LABLOX_BINARY,
                      {"--merge", "list.csv", "--printer", printer, "--printer-timeout", timeout},
                      folder.path());
  }

  // The labels that arrived whole.
  int Arrived(const std::string& got) const {
    int whole = 0;
    for (const std::string& label : labels) whole += got.find(label) != std::string::npos;
    return whole;
  }
  // How many labels a buffer of this size holds at most, and one split across its ends.
  int LabelsIn(int bytes) const {
    std::size_t smallest = labels.front().size();
    for (const std::string& label : labels) smallest = std::min(smallest, label.size());
    return static_cast<int>(static_cast<std::size_t>(bytes) / smallest) + 1;
  }
};

TEST_F(StreamPrintersTest, APrinterThatTakesEverythingGetsEveryLabelAndStatusZero) {
  FaultyPrinter printer(FaultyPrinter::Fault::kNone);
  const CommandResult r = Merge(printer.Target(), "10");
  const std::string& got = printer.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "lablox: 300 labels (4.0 x 2.0) sent to the printer\n");
  EXPECT_TRUE(got == folder.Read("whole.out")) << got.size() << " bytes arrived";
}

TEST_F(StreamPrintersTest, NetworkPrintersThatFailCountTheLabelsTheyLost) {
  struct Case {
    const char* what;
    FaultyPrinter::Fault fault;
    std::size_t reset_after;
    const char* reason;
    const char* timeout;
  } cases[] = {
      {"hangs up at once", FaultyPrinter::Fault::kHangsUpAtOnce, 0, "Connection reset by peer",
       "5"},
      {"resets after 20 KB", FaultyPrinter::Fault::kResetsAfter, 20000, "Connection reset by peer",
       "5"},
      {"never reads", FaultyPrinter::Fault::kNeverReads, 0, "timed out", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyPrinter printer(c.fault, c.reset_after);
    const CommandResult r = Merge(printer.Target(), c.timeout);
    const std::string& got = printer.Stop();
    EXPECT_EQ(r.status, 3) << r.err;
    // A printer that hangs up at once may have had the first bytes, and reset, or not.
    const bool reason = r.err.find(std::string("(") + c.reason + ")") != std::string::npos;
    EXPECT_TRUE(reason || (c.fault == FaultyPrinter::Fault::kHangsUpAtOnce &&
                           r.err.find("(the printer hung up)") != std::string::npos))
        << r.err;
    const Summary summary = SummaryOf(r.err);
    ASSERT_EQ(summary.labels, kAddresses) << r.err;
    const int whole = summary.labels - summary.incomplete;
    const int arrived = Arrived(got);
    // A printer that failed is not called again in the list: one connection.
    EXPECT_EQ(printer.connections(), 1);
    // Nothing that arrived is counted lost; a printer that never read has, once it reads,
    // what it acknowledged and nothing more.
    EXPECT_LE(arrived, whole) << got.size() << " bytes arrived\n" << r.err;
    if (c.fault == FaultyPrinter::Fault::kNeverReads) {
      EXPECT_EQ(whole, arrived) << got.size() << " bytes arrived\n" << r.err;
    } else {
      EXPECT_LE(whole, arrived + LabelsIn(printer.receive_buffer()))
          << got.size() << " bytes arrived\n"
          << r.err;
    }
    if (c.fault == FaultyPrinter::Fault::kResetsAfter) {
      EXPECT_EQ(got.size(), c.reset_after);
      EXPECT_GT(arrived, 0);
    }
  }
}

// A session in a terminal whose printer takes each call and hangs up at once: the run goes
// on to its end, and the summary counts its labels as lost.
TEST_F(StreamPrintersTest, ASessionWhosePrinterHangsUpCountsTheLabelsItLost) {
  FaultyPrinter printer(FaultyPrinter::Fault::kHangsUpAtOnce);
  PtySession s({.program = LABLOX_BINARY,
                .args = {"--printer", printer.Target(), "--printer-timeout", "5", "--no-sound"},
                .folder = folder.path().string()});
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
  ASSERT_TRUE(PrintLabels(s, 9));
  EXPECT_EQ(Leave(s), 3);
  const std::string& got = printer.Stop();
  EXPECT_EQ(got, "");
  const std::string said = AfterTheScreen(s);
  const Summary summary = SummaryOf(said);
  ASSERT_EQ(summary.labels, 9) << said;
  EXPECT_LE(summary.labels - summary.incomplete, LabelsIn(printer.receive_buffer())) << said;
  EXPECT_GT(summary.incomplete, 0) << said;
  // Called again each time the user acted, not for every step.
  EXPECT_LT(printer.connections(), 20);
}

// The reader takes 10 KB and goes: the labels in them are whole, the rest incomplete.
TEST_F(StreamPrintersTest, APipeWhoseReaderGoesCountsWhatItLeftInThePipe) {
  const std::string fifo = (folder / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    // Opened before the program, so that it finds a reader; read as a reader that takes
    // 10 KB and goes.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[4096];
    while (got.size() < 10240) {
      const ssize_t n = ::read(fd, buf, std::min(sizeof buf, 10240 - got.size()));
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
  });
  const CommandResult r = Merge(fifo);
  reader.join();
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(got.size(), 10240u);
  EXPECT_NE(r.err.find("(nothing reads the pipe)"), std::string::npos) << r.err;
  const Summary summary = SummaryOf(r.err);
  ASSERT_EQ(summary.labels, kAddresses) << r.err;
  const int arrived = Arrived(got);
  EXPECT_GT(arrived, 0);
  EXPECT_EQ(summary.labels - summary.incomplete, arrived) << r.err;
}

}  // namespace
}  // namespace lablox::test
