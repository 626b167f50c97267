#include "program/entry/wait_key.h"

#include "program/screen/colour_numbers.h"

namespace lablox {

void WaitKey(Program& p) {
  p.s.LastKey.reset();
  // ReadKey sleeps until a key comes; trapped function keys run their handlers meanwhile.
  p.s.LastKey = p.m.ReadKey();
  if (*p.s.LastKey == Key::Char(kEscChar)) throw EnterMenuLoop{};
}

namespace {

// A lock whose state changed is acted on where its indicator would stand. Nothing is
// written there, so the screen does not change.
void ActOnLock(Program& p, std::optional<bool> now, bool& seen, int col) {
  if (!now || *now == seen) return;
  seen = *now;
  Screen& screen = p.m.screen();
  screen.Locate(25, col);
  if (seen) {
    screen.Colour(kBlack, kLightGrey);
  } else {
    screen.Colour(kLightGrey, kBlue);
  }
}

}  // namespace

void PollLockKeys(Program& p) {
  // One step: the cursor's trip to the indicators is never presented.
  p.m.Step([&] {
    Screen& screen = p.m.screen();
    const int row = screen.CursorRow();
    const int col = screen.CursorCol();
    const LockKeys locks = p.m.ReadLockKeys();
    ActOnLock(p, locks.caps, p.s.CapsLockSeen, 69);
    ActOnLock(p, locks.num, p.s.NumLockSeen, 75);
    if (screen.CursorRow() != row || screen.CursorCol() != col) screen.Locate(row, col);
    screen.Colour(p.s.TextFg, p.s.TextBg);
  });
}

}  // namespace lablox
