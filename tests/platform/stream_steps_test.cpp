// A stream printer has a step only once its bytes reach it: the steps whose bytes the port
// later finds lost count as refused, and the labels they belong to as incomplete, in the
// run they belonged to, however the steps reached the port (one by one, or in a list's
// batches).
#include "platform/stream_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/session_summary.h"
#include "app/targets/batching_port.h"
#include "platform/printer.h"

namespace lablox {
namespace {

// A stream printer's port whose news the test makes: it takes every byte (or part of a
// step it is told to refuse), and reports what the test has it lose.
struct ScriptedStream : PrinterPort {
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    accepted = refuse_next ? std::min(bytes.size(), take_of_refused) : bytes.size();
    taken += accepted;
    if (!refuse_next) return PrinterStatus::kOk;
    refuse_next = false;
    return PrinterStatus::kTimedOut;
  }
  bool Streams() const override { return true; }
  StreamNews Stream() override { return StreamNews{settled, std::exchange(lost, {})}; }
  long EndRun(std::string_view /*addressee*/) override {
    if (at_end) at_end();
    return 0;
  }
  // The bytes from `from` up to `to` never arrived; the rest up to there did.
  void Lose(std::uint64_t from, std::uint64_t to) {
    lost.push_back({from, to, "Connection reset by peer"});
    settled = to;
  }

  std::uint64_t taken = 0;
  std::uint64_t settled = 0;
  std::vector<StreamNews::Lost> lost;
  bool refuse_next = false;
  std::size_t take_of_refused = 0;
  std::function<void()> at_end;
};

constexpr const char* kKind = "4.0 x 2.0";

struct StreamStepsTest : ::testing::Test {
  Steps steps;
  ScriptedStream port;
  OutputTally tally;
  Printer printer{steps, port, tally};

  // A label of steps of ten bytes each.
  void Label(int n_steps) {
    for (int i = 0; i < n_steps; ++i) printer.Send(std::string(10, 'x'));
    printer.LabelEnded(kKind);
  }
};

TEST_F(StreamStepsTest, LostBytesBreakTheLabelsTheyBelongedToInTheirOwnRun) {
  Label(3);  // bytes 0-30
  Label(3);  // 30-60
  printer.RunEnded("Ada");
  Label(3);  // 60-90
  printer.RunEnded("Bob");
  ASSERT_EQ(tally.incomplete, 0);
  // The printer reset: it lacked the last step of the first run's second label and the
  // first step of the second run's label; the rest it has.
  port.Lose(55, 65);
  port.settled = 90;
  Label(2);  // the next run's label: whole
  port.settled = port.taken;
  printer.RunEnded("Cy");
  EXPECT_EQ(tally.steps, 11);
  EXPECT_EQ(tally.refused, 2);
  EXPECT_EQ(tally.reason, "Connection reset by peer");
  EXPECT_EQ(tally.incomplete, 2);
  ASSERT_EQ(tally.runs.size(), 3u);
  EXPECT_EQ(tally.runs[0].incomplete, 1);
  EXPECT_EQ(tally.runs[1].incomplete, 1);
  EXPECT_EQ(tally.runs[2].incomplete, 0);
  EXPECT_EQ(SummaryLines(tally, "the printer").back(),
            "the printer refused 2 of 11 output steps (Connection reset by peer); some labels "
            "are incomplete (2 of 4)");
  // All of it settled: nothing more is kept.
  EXPECT_EQ(tally.stream.Kept(), 0u);
}

TEST_F(StreamStepsTest, AStepOrLabelAlreadyRefusedIsNotCountedTwice) {
  printer.Send(std::string(10, 'x'));
  port.refuse_next = true;
  port.take_of_refused = 4;
  printer.Send(std::string(10, 'x'));  // refused, 4 bytes of it sent: bytes 10-14
  printer.Send(std::string(10, 'x'));  // 14-24
  printer.LabelEnded(kKind);
  ASSERT_EQ(tally.refused, 1);
  ASSERT_EQ(tally.incomplete, 1);
  // Everything from the refused step on is lost.
  port.Lose(12, 24);
  Label(1);  // 24-34, whole
  EXPECT_EQ(tally.refused, 2);
  EXPECT_EQ(tally.incomplete, 1);
}

TEST_F(StreamStepsTest, TheLabelBeingSentIsBrokenWhenItEnds) {
  Label(2);                            // 0-20
  printer.Send(std::string(10, 'x'));  // 20-30, the next label's first step
  port.Lose(20, 30);
  printer.Send(std::string(10, 'x'));  // 30-40: the news comes with this step
  EXPECT_EQ(tally.refused, 1);
  EXPECT_EQ(tally.incomplete, 0);  // the label that ended is whole
  printer.LabelEnded(kKind);
  EXPECT_EQ(tally.incomplete, 1);
  Label(1);
  EXPECT_EQ(tally.incomplete, 1);
}

TEST_F(StreamStepsTest, OnlyStepsNotYetSettledAreKept) {
  for (int label = 0; label < 100; ++label) {
    Label(5);
    port.settled = port.taken - 15;  // the last label's last steps still on their way
  }
  FollowStream(port, tally);
  EXPECT_EQ(tally.stream.Kept(), 2u);
}

// A list's steps reach the printer in batches; its end (the wait for the printer) finds the
// last bytes lost.
TEST(StreamStepsOfAList, TheStepsOfABatchTheStreamLostAreCountedWithTheirLabels) {
  Steps steps;
  ScriptedStream target;
  OutputTally tally;
  BatchingPort batch{target, tally, [] { return 0.0; }};
  Printer printer{steps, batch, tally};
  for (int label = 0; label < 4; ++label) {
    for (int i = 0; i < 3; ++i) printer.Send(std::string(10, 'x'));
    printer.LabelEnded(kKind);
  }
  printer.RunEnded("Ada");
  // The printer reset before it had the last label and a half.
  target.at_end = [&] { target.Lose(target.taken - 45, target.taken); };
  batch.Finish();
  EXPECT_EQ(target.taken, 120u);
  EXPECT_EQ(tally.refused, 5);
  EXPECT_EQ(tally.incomplete, 2);
  EXPECT_EQ(tally.runs.back().incomplete, 2);
  EXPECT_EQ(SummaryLines(tally, "the printer").back(),
            "the printer refused 5 of 12 output steps (Connection reset by peer); some labels "
            "are incomplete (2 of 4)");
}

}  // namespace
}  // namespace lablox
