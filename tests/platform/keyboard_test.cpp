#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace lablox {
namespace {

Key F(int n) {
  return Key::Extended(static_cast<std::uint8_t>(58 + n));
}

TEST(Keyboard, OrdinaryKeysWaitInOrder) {
  Keyboard kb;
  kb.Accept(Key::Char('a'));
  kb.Accept(Key::Extended(72));
  kb.Accept(F(3));  // not bound: ordinary input
  EXPECT_EQ(kb.Take(), Key::Char('a'));
  EXPECT_EQ(kb.Take(), Key::Extended(72));
  EXPECT_EQ(kb.Take(), Key::Extended(61));
  EXPECT_EQ(kb.Take(), std::nullopt);
}

TEST(Keyboard, AFullTypeAheadDropsTheKeysThatComeButNotTrappedOnes) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(10, [&] { ++runs; });
  for (std::size_t i = 0; i < Keyboard::kTypeAheadKeys + 1000; ++i) {
    kb.Accept(Key::Char(static_cast<std::uint8_t>('a' + i % 26)));
  }
  kb.Accept(F(10));
  EXPECT_EQ(kb.Waiting(), Keyboard::kTypeAheadKeys);
  kb.Dispatch();
  EXPECT_EQ(runs, 1);
  // The keys kept are the first ones, in order; once there is room, keys are taken again.
  EXPECT_EQ(kb.Take(), Key::Char('a'));
  EXPECT_EQ(kb.Take(), Key::Char('b'));
  kb.Accept(Key::Char('!'));
  while (kb.Waiting() > 1) kb.Take();
  EXPECT_EQ(kb.Take(), Key::Char('!'));
}

TEST(Keyboard, ALiveKeyIsTrappedAndRunsOnceHoweverOftenPressed) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(6, [&] { ++runs; });
  kb.Accept(F(6));
  kb.Accept(F(6));
  kb.Accept(F(6));
  EXPECT_FALSE(kb.HasKey());
  EXPECT_EQ(runs, 0);  // noted, not yet run
  kb.Dispatch();
  EXPECT_EQ(runs, 1);
  kb.Dispatch();
  EXPECT_EQ(runs, 1);
}

TEST(Keyboard, AKeyOffReachesTheReaderAsZeroAndScanCode) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(8, [&] { ++runs; });
  kb.SetLive(8, false);
  kb.Accept(F(8));
  kb.Dispatch();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(kb.Take(), Key::Extended(66));
  kb.SetLive(8, true);
  kb.Accept(F(8));
  kb.Dispatch();
  EXPECT_EQ(runs, 1);
}

TEST(Keyboard, PressesDuringItsOwnHandlerRunItExactlyOnceMore) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(6, [&] {
    ++runs;
    if (runs == 1) {
      for (int i = 0; i < 4; ++i) kb.Accept(F(6));
      kb.Dispatch();  // a boundary inside the handler: its own key must wait
      EXPECT_EQ(runs, 1);
    }
  });
  kb.Accept(F(6));
  kb.Dispatch();
  EXPECT_EQ(runs, 2);
}

TEST(Keyboard, OtherKeysNestInsideAHandler) {
  Keyboard kb;
  std::string trace;
  kb.Bind(1, [&] {
    trace += "1(";
    kb.Accept(F(5));
    kb.Dispatch();
    trace += ")";
  });
  kb.Bind(5, [&] { trace += "5"; });
  kb.Accept(F(1));
  kb.Dispatch();
  EXPECT_EQ(trace, "1(5)");
}

TEST(Keyboard, KeysRunInTheOrderPressed) {
  Keyboard kb;
  std::string trace;
  for (int k : {2, 3, 4}) kb.Bind(k, [&trace, k] { trace += std::to_string(k); });
  kb.Accept(F(4));
  kb.Accept(F(2));
  kb.Accept(F(3));
  kb.Accept(F(4));
  kb.Dispatch();
  EXPECT_EQ(trace, "423");
}

TEST(Keyboard, AJumpOutOfAHandlerLeavesTheKeyLive) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(10, [&] {
    ++runs;
    throw 42;
  });
  kb.Accept(F(10));
  EXPECT_THROW(kb.Dispatch(), int);
  kb.Accept(F(10));
  EXPECT_THROW(kb.Dispatch(), int);
  EXPECT_EQ(runs, 2);
}

TEST(Keyboard, SwitchingAKeyOffForgetsItsNotedPress) {
  Keyboard kb;
  int runs = 0;
  kb.Bind(8, [&] { ++runs; });
  kb.Accept(F(8));
  kb.SetLive(8, false);
  kb.Dispatch();
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(kb.HasKey());
}

}  // namespace
}  // namespace lablox
