#include "program/help/help_screen.h"

#include "program/help/help_pages.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/cursor_rule.h"
#include "program/screen/layout.h"
#include "program/screen/panel.h"
#include "program/screen/screen_blocks.h"

namespace lablox {

void HelpKeyHandler(Program& p) {
  Machine& m = p.m;
  Screen& screen = m.screen();
  const CursorPlace place = CursorPlace::Note(screen);

  ScrnSave(m, 1, 1, 25, 80, p.s.ScreenBuffer, 0);
  screen.Colour(InMonochromeScheme(p.s) ? 0 : 1, 7);
  WipePanelDown(m, 112);
  screen.ShowCursor(false);

  const HelpPage& page = kHelpPages[static_cast<std::size_t>(p.s.HelpContext)];
  for (std::size_t line = 0; line < page.size(); ++line) p.s.HelpLines[line + 1] = page[line];
  for (int line = 1; line <= 6; ++line) {
    screen.Locate(4 + 2 * line, 17);
    screen.Print(p.s.HelpLines[static_cast<std::size_t>(line)], true);
  }
  screen.Foreground(4);
  screen.Locate(kShortHint.row, kShortHint.col);
  screen.Print("   Press a key   ");

  // Any key closes the help; it is dropped below with whatever else came meanwhile.
  m.ReadKey();
  WipePanelUp(m, 112);
  ScrnRest(m, 1, 1, 25, 80, p.s.ScreenBuffer, 0);
  m.FlushKeys();

  // Fixed colours: the ones current before F1 are not put back.
  screen.Colour(kBlack, kBrown);
  place.PutBack(screen);
}

}  // namespace lablox
