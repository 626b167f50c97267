#include "program/keys/emphasis_keys.h"

#include <string_view>

#include "program/printing/printer_channel.h"
#include "program/printing/printer_codes.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"

namespace lablox {

namespace {

// The status field at the foot of the screen, in the same colours in every scheme; the
// interrupted screen gets its colours and cursor back.
void ShowStatus(Program& p, ScreenPlace place, std::string_view text) {
  Screen& screen = p.m.screen();
  const int cursor_row = screen.CursorRow();
  const int cursor_col = screen.CursorCol();
  screen.Locate(place.row, place.col);
  screen.Colour(kLightGrey, kBrown);
  screen.Print(text, false);
  screen.Colour(p.s.TextFg, p.s.TextBg);
  screen.Locate(cursor_row, cursor_col);
}

}  // namespace

// The code goes out before the screen is touched. A printer that refuses it still gets the
// setting flipped and shown; the next label sends the code again.
void ToggleBold(Program& p) {
  p.s.BoldOn = !p.s.BoldOn;
  OutputStep(p, {p.s.BoldOn ? codes::kBoldOn : codes::kBoldOff}, false);
  ShowStatus(p, kBoldStatus, p.s.BoldOn ? "Bold  On " : "Bold  Off");
}

void ToggleDoubleStrike(Program& p) {
  p.s.DoubleStrikeOn = !p.s.DoubleStrikeOn;
  OutputStep(p, {p.s.DoubleStrikeOn ? codes::kDoubleStrikeOn : codes::kDoubleStrikeOff}, false);
  ShowStatus(p, kDoubleStrikeStatus, p.s.DoubleStrikeOn ? "2Strk On " : "2Strk Off");
}

}  // namespace lablox
