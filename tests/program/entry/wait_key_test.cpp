// WaitKey and PollLockKeys on the headless machine.
#include "program/entry/wait_key.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

// The clock tells the two waits apart: with a key already queued WaitKey returns at time 0.0,
// while the second call has to let the clock run to the 5.0 at which the 'n' is scheduled.
TEST(WaitKey, AKeyTypedBeforeTheCallEndsTheWaitAtOnce) {
  HeadlessPc pc;
  pc.machine.keyboard().Accept(Key::Char('y'));
  pc.KeyAt(Key::Char('n'), 5.0);
  WaitKey(pc.program);
  EXPECT_EQ(pc.program.s.LastKey, Key::Char('y'));
  EXPECT_EQ(pc.backend.Now(), 0.0);
  WaitKey(pc.program);  // the next one waits for its time
  EXPECT_EQ(pc.program.s.LastKey, Key::Char('n'));
  EXPECT_EQ(pc.backend.Now(), 5.0);
}

TEST(WaitKey, ExtendedKeysComeAsAZeroAndTheScanCode) {
  HeadlessPc pc;
  // The F keys have consecutive scan codes, so kF1 + 7 is F8: 59 + 7 = 66, the number expected
  // below.
  pc.Keys({kUp, Key::Extended(scan::kF1 + 7)});
  WaitKey(pc.program);
  EXPECT_EQ(pc.program.s.LastKey, kUp);
  WaitKey(pc.program);  // F8 with no handler is ordinary input
  EXPECT_EQ(pc.program.s.LastKey, Key::Extended(66));
}

// Esc leaves WaitKey as an EnterMenuLoop exception, so code after a WaitKey call doesn't run for
// it. LastKey is set to Esc before the throw, and only the Esc is taken from the queue.
TEST(WaitKey, EscNeverReachesTheCaller) {
  HeadlessPc pc;
  pc.Keys({kEsc, Key::Char('y')});
  bool returned = false;
  EXPECT_THROW(
      {
        WaitKey(pc.program);
        returned = true;
      },
      EnterMenuLoop);
  EXPECT_FALSE(returned);
  EXPECT_EQ(pc.program.s.LastKey, kEsc);
  // The key after it is still waiting for whoever reads next.
  WaitKey(pc.program);
  EXPECT_EQ(pc.program.s.LastKey, Key::Char('y'));
}

TEST(WaitKey, AFunctionKeyRunsItsActionAndTheWaitGoesOn) {
  HeadlessPc pc;
  std::vector<std::optional<Key>> seen;
  pc.machine.keyboard().Bind(6, [&] { seen.push_back(pc.program.s.LastKey); });
  // A stale value to start from: if WaitKey did not clear LastKey before waiting, the action would
  // record this 'x' instead of an empty optional.
  pc.program.s.LastKey = Key::Char('x');
  pc.Keys({F(6), F(6), Key::Char('n')});
  WaitKey(pc.program);
  EXPECT_EQ(pc.program.s.LastKey, Key::Char('n'));
  // The action ran each time, and saw LastKey empty while the wait went on.
  EXPECT_EQ(seen, (std::vector<std::optional<Key>>{std::nullopt, std::nullopt}));
}

TEST(WaitKey, ShowsHidesAndMovesNothing) {
  HeadlessPc pc;
  Screen& screen = pc.machine.screen();
  screen.Locate(18, 40);
  screen.ShowCursor(false);
  screen.Colour(14, 4);
  pc.Keys({Key::Char('a')});
  WaitKey(pc.program);
  EXPECT_EQ(screen.CursorRow(), 18);
  EXPECT_EQ(screen.CursorCol(), 40);
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(14, 4));
}

TEST(PollLockKeys, PutsTheCursorBackAndSelectsTheTextColoursWhateverTheLocks) {
  // The order matters, since an unknown lock keeps its value from the states before. In the sixth,
  // caps stays false from the fifth while num turns true; in the first nothing is known yet and
  // both count as false.
  const LockKeys states[] = {{},
                             {true, std::nullopt},
                             {true, true},
                             {false, true},
                             {false, false},
                             {std::nullopt, true},
                             {true, false}};
  HeadlessPc pc;
  Screen& screen = pc.machine.screen();
  screen.Print("some text on the screen");
  pc.program.s.TextFg = 0;
  pc.program.s.TextBg = 6;
  screen.Locate(12, 40);
  // Rows and columns count from 1 and the array from 0, so row 2, column 1 lands at index kCols.
  std::array<Cell, kRows * kCols> before{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) before[(r - 1) * kCols + c - 1] = screen.Read(r, c);
  }
  bool cursor_left_its_cell = false;
  // The checks after each call see only where the cursor ends up; this one also catches a frame
  // shown while it is away from its cell.
  pc.backend.OnFrame([&](const Screen& s) {
    if (s.CursorRow() != 12 || s.CursorCol() != 40) cursor_left_its_cell = true;
  });
  std::optional<bool> caps;
  std::optional<bool> num;
  for (const LockKeys& locks : states) {
    // Set anew for each state, so that 0 on 6 afterwards must come from this call and not from the
    // one before.
    screen.Colour(14, 4);
    pc.backend.SetLockKeys(locks);
    PollLockKeys(pc.program);
    EXPECT_EQ(screen.CursorRow(), 12);
    EXPECT_EQ(screen.CursorCol(), 40);
    EXPECT_EQ(screen.CurrentAttribute(), Attribute(0, 6));
    // An unknown state keeps the one last acted on.
    if (locks.caps) caps = locks.caps;
    if (locks.num) num = locks.num;
    EXPECT_EQ(pc.program.s.CapsLockSeen, caps.value_or(false));
    EXPECT_EQ(pc.program.s.NumLockSeen, num.value_or(false));
  }
  EXPECT_FALSE(cursor_left_its_cell);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      ASSERT_EQ(screen.Read(r, c), before[(r - 1) * kCols + c - 1]) << r << "," << c;
    }
  }
}

TEST(PollLockKeys, AFieldAtTheIndicatorsKeepsItsCursor) {
  // The cursor standing where an indicator would be comes back there too.
  HeadlessPc pc;
  Screen& screen = pc.machine.screen();
  screen.Locate(25, 75);
  pc.backend.SetLockKeys({true, true});
  PollLockKeys(pc.program);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 75);
  // No text colours are set in this test, so 7 on 6 is what the program state starts with.
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(7, 6));
}

}  // namespace
}  // namespace lablox::test
