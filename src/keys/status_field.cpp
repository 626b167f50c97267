#include "keys/status_field.h"

#include "keys/cursor_rule.h"
#include "screen/colours.h"

namespace lablox {

void DrawStatusField(Program& p, int row, int col, int fg, int bg, std::string_view text) {
  Screen& screen = p.m.screen();
  p.m.Step([&] {
    const CursorPlace place = CursorPlace::Note(screen);
    screen.Locate(row, col);
    screen.Colour(fg, bg);
    screen.Print(text);
    SelectTextColours(p);
    screen.Locate(place.row, place.col);
  });
}

}  // namespace lablox
