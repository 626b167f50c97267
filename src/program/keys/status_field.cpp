#include "program/keys/status_field.h"

#include "program/screen/colours.h"
#include "program/screen/cursor_rule.h"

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
