#include "keys/function_keys.h"

namespace lablox {

void ArmFunctionKey(Program& p, int n, KeyHandler handler) {
  p.m.keyboard().Bind(n, [&p, handler] {
    Screen& screen = p.m.screen();
    const int row = screen.CursorRow();
    const int col = screen.CursorCol();
    const bool shown = screen.CursorShown();
    handler(p);
    screen.Locate(row, col);
    screen.ShowCursor(shown);
  });
}

// Not built yet.
void SetUpFunctionKeys(Program&) {}
void RefreshStatus(Program&) {}
void ToggleSound(Program&) {}
void SpareKeyTune(Program& p) {
  p.m.speaker().Play("L32DADADADA");
}

}  // namespace lablox
