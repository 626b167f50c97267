// Print runs against printers that fail for real: a full disk, a pipe nobody reads, a
// network printer that hangs up or stops reading. The run completes its count (or stops
// at Esc, however stuck the printer), and what a printer accepted arrives once, in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/path_printer.h"
#include "platform/devices/socket_printer.h"
#include "support/ends_within.h"
#include "support/headless_pc.h"
#include "support/loopback_listener.h"
#include "support/reading_end.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

struct RunResult {
  int labels_printed = 0;
  bool continue_prompt = false;  // the run went to its end
  bool back_at_form = false;     // the run was stopped
};

// Chooses the 4.0 x 2.0 label, types a name, asks for the labels and prints them; the
// script ends on the continue prompt, or on the form when the run is stopped. started
// gets the machine's keyboard side, for a printer at which keys are pressed.
RunResult PrintLabels(PrinterPort& port, const TempFolder& folder, int count,
                      const std::function<void(HeadlessBackend&)>& started = {}) {
  HeadlessPc pc(port, InFolder(folder.path()));
  if (started) started(pc.backend);
  pc.Keys(Script{kEnter} + T("Jo Doe") + Enters(9) + T(std::to_string(count)));
  if (count < 10) pc.Keys({kEnter});  // the two-digit field ends by itself when full
  pc.Keys({Key::Char(' ')});
  EXPECT_EQ(pc.Run(), std::nullopt);  // the script runs out; the program does not end
  const State& s = pc.program.s;
  return {s.LabelsPrinted, s.HelpContext == HelpTopic::kContinuePrompts,
          s.HelpContext == HelpTopic::kPrinting};
}

std::string ExpectedStream(const TempFolder& folder, int count) {
  CapturePrinter capture;
  PrintLabels(capture, folder, count);
  return {capture.bytes().begin(), capture.bytes().end()};
}

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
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

// Takes the printer's next connection and reads what has arrived on it, to its end when the
// program has closed it; then hangs up.
std::string TakeAndHangUp(Listener& printer) {
  if (!printer.HasCaller(2000)) return "(no connection)";
  printer.Accept();
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::recv(printer.peer(), buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  printer.HangUp();
  return bytes;
}

// Passes writes (and rearming) on, keeping a record of them, and after the nth write lets
// the test act.
class HookedPort : public PrinterPort {
 public:
  struct Event {
    std::string step;  // empty for a rearm
    std::size_t accepted = 0;
    PrinterStatus status = PrinterStatus::kOk;
    bool rearm = false;
  };

  HookedPort(PrinterPort& next, int nth = 0, std::function<void()> hook = {})
      : next_(next), nth_(nth), hook_(std::move(hook)) {}
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    const PrinterStatus status = next_.Take(bytes, accepted);
    events_.push_back({std::string(bytes.begin(), bytes.end()), accepted, status, false});
    accepted_.append(bytes.begin(), bytes.begin() + static_cast<long>(accepted));
    if (++writes_ == nth_) hook_();
    return status;
  }
  void Rearm() override {
    events_.push_back({"", 0, PrinterStatus::kOk, true});
    next_.Rearm();
  }

  // Bytes of the test's own between two steps of the program, sent until the printer
  // takes none of them: its buffers are full. The last status.
  PrinterStatus FillUp(char byte, std::size_t size) {
    const std::string filler(size, byte);
    PrinterStatus status = PrinterStatus::kOk;
    std::size_t accepted = size;
    for (int round = 0; round < 8 && accepted > 0; ++round) {
      status = next_.Take(Bytes(filler), accepted);
      accepted_.append(filler, 0, accepted);
    }
    return status;
  }

  const std::vector<Event>& events() const { return events_; }
  // Every byte the printer accepted, in order.
  const std::string& accepted() const { return accepted_; }
  int writes() const { return writes_; }

 private:
  PrinterPort& next_;
  int nth_;
  int writes_ = 0;
  std::function<void()> hook_;
  std::vector<Event> events_;
  std::string accepted_;
};

// The program's steps for a run of count labels, each as it is sent.
std::vector<std::string> ExpectedSteps(const TempFolder& folder, int count) {
  CapturePrinter capture;
  HookedPort recorder(capture);
  PrintLabels(recorder, folder, count);
  std::vector<std::string> steps;
  for (const auto& e : recorder.events()) {
    if (!e.rearm) steps.push_back(e.step);
  }
  return steps;
}

TEST_F(PrinterFaultsTest, ANetworkPrinterThatHangsUpMidLabelIsCalledAgainAndLosesNothing) {
  const std::string expected = ExpectedStream(folder, 3);
  Listener printer;
  std::string first;
  auto socket = std::make_unique<SocketPrinterPort>("127.0.0.1", printer.Port(), 2);
  // The printer hangs up after the 30th step, in the middle of the first label.
  HookedPort port(*socket, 30, [&] { first = TakeAndHangUp(printer); });
  const RunResult run = PrintLabels(port, folder, 3);
  socket.reset();  // the end of the program closes the second connection
  const std::string second = TakeAndHangUp(printer);
  EXPECT_EQ(run.labels_printed, 3);
  EXPECT_TRUE(run.continue_prompt);
  ASSERT_FALSE(first.empty());
  ASSERT_LT(first.size(), expected.size() / 3);
  // Every step arrived once, in order: the first connection's, then the second's.
  EXPECT_EQ(first + second, expected);
}

constexpr std::string_view kFormFeedStep = "\x0C\r\n";

// Rearming is the program's own: it comes whenever the program waits for the user, and
// never between the labels of a run, so that a stuck printer is waited for once a run.
TEST_F(PrinterFaultsTest, APrinterIsRearmedWhenTheProgramWaitsForAKeyNeverDuringARun) {
  CapturePrinter capture;
  HookedPort port(capture);
  const RunResult run = PrintLabels(port, folder, 3);
  ASSERT_EQ(run.labels_printed, 3);
  const auto& events = port.events();
  const auto at = [&](std::string_view step, std::size_t from) {
    for (std::size_t i = from; i < events.size(); ++i) {
      if (events[i].step == step) return i;
    }
    return events.size();
  };
  // The alignment prompt sends its code, then waits for the key that starts the run.
  const std::size_t prompt =
      at("\x1B"
         "8",
         0);
  ASSERT_LT(prompt, events.size());
  std::size_t last_feed = prompt;
  for (int label = 0; label < 3; ++label) last_feed = at(kFormFeedStep, last_feed + 1);
  ASSERT_LT(last_feed + 1, events.size());
  std::size_t first = prompt + 1;
  while (events[first].rearm) ++first;
  EXPECT_GT(first, prompt + 1) << "no rearm for the alignment prompt's key";
  for (std::size_t i = first; i <= last_feed; ++i) EXPECT_FALSE(events[i].rearm) << i;
  EXPECT_TRUE(events[last_feed + 1].rearm);  // the continue prompt
  // Before the run the program waited at the menu, in the form and at the quantity.
  int before = 0;
  for (std::size_t i = 0; i < prompt; ++i) before += events[i].rearm;
  EXPECT_GE(before, 3);
}

// Each F8 at the alignment prompt is the user's act of its own: a stuck printer gets a
// fresh try for every feed, not only for the first.
TEST_F(PrinterFaultsTest, EveryFeedAtTheAlignmentPromptIsRearmed) {
  CapturePrinter capture;
  HookedPort port(capture);
  HeadlessPc pc(port, InFolder(folder.path()));
  pc.Keys(Script{kEnter} + T("J") + Enters(9) + T("1") + kEnter + F(8) + F(8));
  EXPECT_EQ(pc.Run(), std::nullopt);
  const auto& events = port.events();
  std::size_t prompt = 0;
  while (prompt < events.size() && events[prompt].step !=
                                       "\x1B"
                                       "8")
    ++prompt;
  ASSERT_LT(prompt, events.size());
  // After the prompt's code: rearm, the first feed's steps, rearm, the second feed's.
  std::vector<std::size_t> feeds;
  for (std::size_t i = prompt + 1; i < events.size(); ++i) {
    if (events[i].rearm) continue;
    if (events[i - 1].rearm) feeds.push_back(i);
  }
  ASSERT_EQ(feeds.size(), 2u);
  EXPECT_EQ(events[feeds[0]].step, events[feeds[1]].step);
  EXPECT_GT(feeds[1] - feeds[0], 1u);
}

// The printer stops taking bytes early in the second label of 99 and the user presses Esc:
// the stall costs one timeout, not one per step, so the run stops at the end of that label
// at once. What the printer accepted arrives once and in order.
TEST_F(PrinterFaultsTest, EscStopsARunWhosePrinterStallsAtTheEndOfThatLabel) {
  const std::vector<std::string> steps = ExpectedSteps(folder, 99);
  std::size_t first_feed = 0;
  while (steps[first_feed] != kFormFeedStep) ++first_feed;
  std::size_t second_feed = first_feed + 1;
  while (steps[second_feed] != kFormFeedStep) ++second_feed;
  const std::size_t stall_after = first_feed + 1 + 3;  // three steps into the second label
  std::string before_stall;
  for (std::size_t i = 0; i < stall_after; ++i) before_stall += steps[i];

  ASSERT_EQ(::mkfifo((folder / "lp").c_str(), 0600), 0);
  const int fifo_reader = ::open((folder / "lp").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo_reader, 0);
  Listener listener;
  struct Case {
    const char* name;
    bool pipe;
    std::unique_ptr<PrinterPort> printer;
    std::size_t filler;  // a write bigger than the printer's buffers
  } cases[] = {
      {"fifo that is not read", true,
       std::make_unique<PathPrinterPort>((folder / "lp").string(), 1), 1 << 20},
      {"socket peer that never reads", false,
       std::make_unique<SocketPrinterPort>("127.0.0.1", listener.Port(), 1), 8 << 20},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend* keyboard = nullptr;
    HookedPort port(*c.printer, static_cast<int>(stall_after), [&] {
      // The printer's buffers fill and it takes nothing more; the user sees it and presses
      // Esc.
      EXPECT_EQ(port.FillUp('f', c.filler), PrinterStatus::kTimedOut);
      keyboard->AddKey(kEsc, keyboard->Now());
    });
    RunResult run;
    // Without the stall every later step of the label would wait its second.
    ExpectEndsWithin(20, [&] {
      run = PrintLabels(port, folder, 99, [&](HeadlessBackend& b) { keyboard = &b; });
    });
    EXPECT_EQ(run.labels_printed, 1);
    EXPECT_TRUE(run.back_at_form);
    EXPECT_FALSE(run.continue_prompt);

    // Every step of the two labels was offered; each went whole, or the printer said why
    // not. Up to the stall they went in order, then the test's filler.
    EXPECT_EQ(static_cast<std::size_t>(port.writes()), second_feed + 1);
    for (const auto& e : port.events()) {
      if (!e.rearm && e.status == PrinterStatus::kOk) {
        EXPECT_EQ(e.accepted, e.step.size());
      }
    }
    EXPECT_TRUE(port.accepted().starts_with(before_stall + 'f'));
    // A printer that is full stays full: after the stall nothing more went.
    std::size_t write = 0;
    for (const auto& e : port.events()) {
      if (e.rearm || ++write <= stall_after) continue;
      EXPECT_EQ(e.accepted, 0u) << "write " << write;
    }
    std::string arrived;
    if (c.pipe) {
      arrived = ReadFrom(fifo_reader, port.accepted().size());
    } else {
      c.printer.reset();  // the end of the program closes the connection
      listener.Accept();
      arrived = listener.ReadToEnd();
    }
    EXPECT_TRUE(arrived == port.accepted())
        << arrived.size() << " bytes arrived of " << port.accepted().size();
  }
  ::close(fifo_reader);
}

}  // namespace
}  // namespace lablox::test
