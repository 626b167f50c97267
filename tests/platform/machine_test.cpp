#include <gtest/gtest.h>

#include <cmath>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

// Counts how often the program had to wait, to show that waits do not spin.
class CountingBackend : public HeadlessBackend {
 public:
  void WaitUntil(double deadline) override {
    ++waits;
    HeadlessBackend::WaitUntil(deadline);
  }
  int waits = 0;
};

struct MachineTest : ::testing::Test {
  CountingBackend backend;
  CapturePrinter printer;
  ToneRecorder tones;
  Machine m{MachineParts{backend, printer, tones, ".", "", 7}};
};

TEST_F(MachineTest, ATimedWaitSleepsOnceAndRunsFunctionKeysPressedMeanwhile) {
  int runs = 0;
  m.keyboard().Bind(5, [&] { ++runs; });
  backend.AddKey(F(5), 2.0);
  m.WaitSeconds(5);
  EXPECT_DOUBLE_EQ(m.Now(), 5.0);
  EXPECT_EQ(runs, 1);
  EXPECT_LE(backend.waits, 2);   // up to the key, then to the deadline
  EXPECT_FALSE(m.KeyWaiting());  // the trapped key never reaches the buffer
}

TEST_F(MachineTest, ReadKeyWaitsForAKeyWhileHandlersRun) {
  std::string trace;
  m.keyboard().Bind(2, [&] { trace += "F2 "; });
  backend.AddKey(F(2), 1.0);
  backend.AddKey(Key::Char('x'), 3.0);
  const Key k = m.ReadKey();
  EXPECT_EQ(k, Key::Char('x'));
  EXPECT_EQ(trace, "F2 ");
  EXPECT_DOUBLE_EQ(m.Now(), 3.0);
  EXPECT_LE(backend.waits, 2);
}

TEST_F(MachineTest, InKeyNeverWaits) {
  backend.AddKey(Key::Char('a'), 1.0);
  EXPECT_EQ(m.InKey(), std::nullopt);
  EXPECT_EQ(backend.waits, 0);
  EXPECT_DOUBLE_EQ(m.Now(), 0.0);
}

TEST_F(MachineTest, FlushDropsEveryWaitingKey) {
  for (char c : std::string("abc")) backend.AddKey(Key::Char(static_cast<std::uint8_t>(c)), 0);
  m.FlushKeys();
  EXPECT_FALSE(m.KeyWaiting());
}

TEST_F(MachineTest, HandlersRunBetweenStepsNeverInsideOne) {
  bool inside = false;
  bool ran_inside = false;
  m.keyboard().Bind(3, [&] { ran_inside = ran_inside || inside; });
  backend.AddKey(F(3), 0);
  m.Step([&] {
    inside = true;
    m.screen().Print("abc");  // its own boundary is swallowed by the outer step
    m.WaitSeconds(0);
    inside = false;
  });
  EXPECT_FALSE(ran_inside);
  EXPECT_FALSE(m.keyboard().AnyNoted());  // it ran at the end of the step
}

TEST_F(MachineTest, ChangesAreShownWhenTheProgramWaitsOrAnAnimationStepNeedsThem) {
  // Gathered while the program works: no frame for each change.
  const int frames = backend.Frames();
  m.screen().Print("a");
  m.screen().Print("b");
  m.InKey();
  EXPECT_EQ(backend.Frames(), frames);
  // Shown once the program waits, and not again while nothing changes.
  m.WaitSeconds(0.1);
  EXPECT_EQ(backend.Frames(), frames + 1);
  m.WaitSeconds(0.1);
  EXPECT_EQ(backend.Frames(), frames + 1);
  // An animation step shows what came before it in a frame of its own; its own change
  // waits for the next.
  m.screen().Print("c");
  m.AnimationStep([&] { m.screen().Print("d"); });
  EXPECT_EQ(backend.Frames(), frames + 2);
  m.AnimationStep([&] { m.screen().Print("e"); });
  EXPECT_EQ(backend.Frames(), frames + 3);
  m.WaitSeconds(0.1);
  EXPECT_EQ(backend.Frames(), frames + 4);
}

// Melody timing: a note of length n lasts 2/n s, sounds 7/8 of it, then is silent.
TEST_F(MachineTest, MelodiesPlayAtTempo120AndReturnWhenPlayed) {
  m.speaker().Play("L16O3EC");
  const auto& t = tones.tones();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_NEAR(t[0].frequency, 659.255, 0.01);
  EXPECT_NEAR(t[2].frequency, 523.251, 0.01);
  EXPECT_EQ(t[1].frequency, 0);
  EXPECT_EQ(t[3].frequency, 0);
  EXPECT_DOUBLE_EQ(t[0].duration, 0.125 * 7 / 8);
  EXPECT_DOUBLE_EQ(t[1].duration, 0.125 / 8);
  EXPECT_DOUBLE_EQ(t[2].start, 0.125);
  EXPECT_DOUBLE_EQ(m.Now(), 0.25);

  tones.Clear();
  m.speaker().Play("L32DADADADA");
  ASSERT_EQ(t.size(), 16u);
  for (std::size_t i = 0; i < 16; i += 2) {
    EXPECT_NEAR(t[i].frequency, i % 4 == 0 ? 1174.659 : 1760.0, 0.01) << i;
    EXPECT_DOUBLE_EQ(t[i].duration, 0.0625 * 7 / 8);
  }
  EXPECT_DOUBLE_EQ(m.Now(), 0.75);
}

TEST(NoteFrequency, EqualTemperedWithA3At880) {
  EXPECT_DOUBLE_EQ(NoteFrequency('A', 3), 880.0);
  EXPECT_DOUBLE_EQ(NoteFrequency('A', 4), 1760.0);
  EXPECT_DOUBLE_EQ(NoteFrequency('a', 0), 110.0);
  EXPECT_NEAR(NoteFrequency('C', 4), 1046.502, 0.001);
  EXPECT_NEAR(NoteFrequency('B', 3), 987.767, 0.001);
}

TEST_F(MachineTest, TonesQueueInTheBackgroundAndAFullQueueWaitsForRoom) {
  for (int i = 0; i < 64; ++i) m.speaker().Sound(1000 + i, 1);
  EXPECT_DOUBLE_EQ(m.Now(), 0.0);  // 64 tones fit: the program went on at once
  m.speaker().Sound(2000, 1);
  EXPECT_NEAR(m.Now(), 1 / kTicksPerSecond, 1e-12);  // waited for the first to end
  const auto& t = tones.tones();
  ASSERT_EQ(t.size(), 65u);
  EXPECT_NEAR(t[64].start, 64 / kTicksPerSecond, 1e-9);  // played after the others
  EXPECT_NEAR(t[1].start, 1 / kTicksPerSecond, 1e-12);
}

}  // namespace
}  // namespace lablox::test

namespace lablox::test {
namespace {

TEST(HeadlessScript, AWaitInTimedSlicesForAKeyThatNeverComesEndsTheRun) {
  HeadlessBackend backend;
  CapturePrinter printer;
  ToneRecorder tones;
  Machine m(MachineParts{backend, printer, tones, ".", "", 1});
  backend.AddKey(Key::Char('a'), 5.0);
  EXPECT_THROW(
      {
        for (;;) {
          if (m.InKey()) continue;
          m.WaitSeconds(0.25);
        }
      },
      ScriptEnded);
  EXPECT_GT(m.Now(), 3600.0);
  EXPECT_LT(m.Now(), 3700.0);
}

}  // namespace
}  // namespace lablox::test
