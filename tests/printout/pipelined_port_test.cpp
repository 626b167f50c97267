// A list run's emulated printer on threads of its own: the same output as the port on its
// own gives for the same bytes, and the bytes that never reached the output told as a
// network printer tells them, so their steps count as refused.
#include "printout/pipelined_port.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "printout/clean_label.h"
#include "printout/render_ports.h"
#include "support/command_run.h"
#include "support/label_stream_names.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

using test::FileText;

ToldLabelText Told(const std::string& name) {
  auto text = std::make_shared<CleanLabelText>();
  text->return_address = {{"Εργαστήριο Ετικετών"}, {"Οδός Ερμού 17"}};
  text->addressee = {{name}, {"Οδός Αθηνάς 3"}, {"105 51 ΑΘΗΝΑ"}};
  return text;
}

// A session's worth of calls, given to a port: the set-up, then labels of two sizes in
// batches of many and of one, some with their true text told beside them.
void Session(PrinterPort& port) {
  std::size_t taken = 0;
  port.Take(Bytes(LabelJobSetUp(16)), taken);
  for (int batch = 0; batch < 6; ++batch) {
    const int size = batch % 3 == 2 ? 3 : 1;
    port.LabelSizeIs(size);
    // Past the pages written out at once.
    const std::size_t labels = batch % 2 == 0 ? PipelinedRenderPort::kPagesAtOnce + 10 : 1;
    std::string bytes;
    for (std::size_t n = 0; n < labels; ++n) {
      bytes += LabelBytes(size, kReturnAddress, {"Label " + std::to_string(batch * 1000 + n)});
    }
    if (batch == 3) port.LabelTextIs(Told("Αλέξης " + std::to_string(batch)));
    port.Take(Bytes(bytes), taken);
    if (batch == 3) port.LabelTextIs(nullptr);
    if (batch == 4) port.LabelTextIs(Told("x"));
  }
  port.Finish();
}

TEST(PipelinedRenderPort, WritesTheSamePdfAsThePortOnItsOwn) {
  constexpr long kPages = 3 * (PipelinedRenderPort::kPagesAtOnce + 10) + 3;
  for (const PageLook::Drawing drawing : {PageLook::Drawing::kDots, PageLook::Drawing::kClean}) {
    SCOPED_TRACE(drawing == PageLook::Drawing::kDots ? "dots" : "clean");
    test::TempFolder folder("pipelined");
    PageLook look;
    look.drawing = drawing;
    {
      PdfPrinterPort alone((folder / "alone.pdf").string(), PrinterLimits{}, look);
      alone.WriteOutEvery(PipelinedRenderPort::kPagesAtOnce);
      Session(alone);
      ASSERT_EQ(alone.PagesMissing().of, kPages);
    }
    PipelinedRenderPort pipelined(std::make_unique<PdfPrinterPort>(
        (folder / "pipelined.pdf").string(), PrinterLimits{}, look));
    Session(pipelined);
    const std::string expected = FileText(folder / "alone.pdf");
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(FileText(folder / "pipelined.pdf") == expected);
    EXPECT_EQ(pipelined.PagesMissing().of, kPages);
    EXPECT_EQ(pipelined.PagesMissing().missing, 0);
    EXPECT_EQ(pipelined.Where(), (folder / "pipelined.pdf").string());
    const StreamNews news = pipelined.Stream();
    EXPECT_TRUE(news.lost.empty());
  }
}

// An output that fails when told to: a full disk, say, at the writes numbered so.
double clock_now = 100;
double ClockNow() {
  return clock_now;
}

class FailingPort : public RenderPrinterPort {
 public:
  explicit FailingPort(std::set<int> failing)
      : RenderPrinterPort({}), failing_(std::move(failing)) {
    UseClock(&ClockNow);
  }
  ~FailingPort() override { Close(); }

 private:
  void Publish(std::span<const PrintedPage> pages, bool, std::size_t& taken) override {
    if (failing_.contains(++writes_)) throw std::runtime_error("the disk is full");
    taken = pages.size();
  }
  std::set<int> failing_;
  int writes_ = 0;
};

struct Range {
  std::uint64_t from, to;
  bool operator==(const Range&) const = default;
};

TEST(PipelinedRenderPort, TheBytesThatNeverReachedTheOutputAreItsNews) {
  // Label by label, the clock moving on between them: a write fails, the next label comes
  // too soon to be tried, then one more try that fails too, and the disk has room again.
  const std::set<int> failing = {3, 4, 7};
  const double steps[] = {0, 0, 0, 0.5, 0.6, 0, 3, 0, 0, 0.1, 5, 0};
  std::vector<std::string> labels;
  for (std::size_t n = 0; n < std::size(steps); ++n) {
    labels.push_back(LabelBytes(1, kReturnAddress, {"Label " + std::to_string(n)}));
  }
  // The port on its own: what each Take refused.
  std::vector<Range> refused;
  PrinterPort::MissingPages alone_missing;
  {
    clock_now = 100;
    FailingPort alone(failing);
    std::uint64_t at = 0;
    std::size_t taken = 0;
    const std::string set_up = LabelJobSetUp(16);
    alone.Take(Bytes(set_up), taken);
    at += set_up.size();
    for (std::size_t n = 0; n < labels.size(); ++n) {
      clock_now += steps[n];
      if (alone.Take(Bytes(labels[n]), taken) != PrinterStatus::kOk) {
        refused.push_back({at + taken, at + labels[n].size()});
      }
      at += labels[n].size();
    }
    alone.Finish();
    alone_missing = alone.PagesMissing();
  }
  ASSERT_GE(refused.size(), 3u);
  // The same through the pipeline, caught up before the clock moves.
  clock_now = 100;
  PipelinedRenderPort pipelined(std::make_unique<FailingPort>(failing));
  std::size_t taken = 0;
  EXPECT_EQ(pipelined.Take(Bytes(LabelJobSetUp(16)), taken), PrinterStatus::kOk);
  std::vector<Range> lost;
  std::uint64_t settled = 0;
  const auto follow = [&] {
    const StreamNews news = pipelined.Stream();
    EXPECT_GE(news.settled, settled);
    settled = news.settled;
    for (const StreamNews::Lost& l : news.lost) {
      EXPECT_EQ(l.reason, "the disk is full");
      lost.push_back({l.from, l.to});
    }
  };
  for (std::size_t n = 0; n < labels.size(); ++n) {
    pipelined.Where();  // everything given so far is written
    follow();
    clock_now += steps[n];
    EXPECT_EQ(pipelined.Take(Bytes(labels[n]), taken), PrinterStatus::kOk);
    EXPECT_EQ(taken, labels[n].size());
  }
  pipelined.Finish();
  follow();
  EXPECT_EQ(lost, refused);
  std::uint64_t all = LabelJobSetUp(16).size();
  for (const std::string& label : labels) all += label.size();
  EXPECT_EQ(settled, all);
  EXPECT_EQ(pipelined.PagesMissing().missing, alone_missing.missing);
  EXPECT_EQ(pipelined.PagesMissing().of, alone_missing.of);
  EXPECT_EQ(pipelined.RefusalReason(PrinterStatus::kIoError), "the disk is full");
}

// Whether the calling thread takes the signals that end a run.
bool TakesEndSignals() {
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return !sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM);
}

// A port that says whether the threads it works on take signals: the emulating one when
// told a label size, the writing one when it writes.
class MaskPort : public RenderPrinterPort {
 public:
  MaskPort(bool& emulating, bool& writing)
      : RenderPrinterPort({}), emulating_(emulating), writing_(writing) {}
  ~MaskPort() override { Close(); }
  void LabelSizeIs(int label_size) override {
    emulating_ = TakesEndSignals();
    RenderPrinterPort::LabelSizeIs(label_size);
  }

 private:
  void Publish(std::span<const PrintedPage> pages, bool, std::size_t& taken) override {
    writing_ = TakesEndSignals();
    taken = pages.size();
  }
  bool& emulating_;
  bool& writing_;
};

// A signal sent to end the run must reach the thread that reads the list, whose wait it
// ends, not one of the port's.
TEST(PipelinedRenderPort, ItsThreadsTakeNoSignals) {
  ASSERT_TRUE(TakesEndSignals());
  bool emulating = true, writing = true;
  PipelinedRenderPort port(std::make_unique<MaskPort>(emulating, writing));
  std::size_t taken = 0;
  port.LabelSizeIs(1);
  port.Take(Bytes(LabelJobSetUp(16) + LabelBytes(1, kReturnAddress, kAddress)), taken);
  port.Finish();
  EXPECT_FALSE(emulating);
  EXPECT_FALSE(writing);
  EXPECT_TRUE(TakesEndSignals());
}

}  // namespace
}  // namespace lablox
