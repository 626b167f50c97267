#pragma once

#include "platform/screen.h"

namespace lablox {

// The cursor as a handler finds it: its cell and whether it shows. Every function-key
// handler puts it back so, because the interrupted editors move relative to it.
struct CursorPlace {
  int row = 1;
  int col = 1;
  bool shown = true;

  static CursorPlace Note(const Screen& screen) {
    return CursorPlace{screen.CursorRow(), screen.CursorCol(), screen.CursorShown()};
  }
  void PutBack(Screen& screen) const {
    screen.Locate(row, col);
    screen.ShowCursor(shown);
  }
};

}  // namespace lablox
