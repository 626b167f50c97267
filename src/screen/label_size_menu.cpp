#include "screen/label_size_menu.h"

#include "screen/menu_box.h"
#include "screen/screen_blocks.h"
#include "shell/stages.h"

namespace lablox {

namespace {

// 23 characters: the years and the makers.
constexpr std::string_view kAuthorship = "(c) 2026 LABLOX authors";
static_assert(kAuthorship.size() == 23);

}  // namespace

void LabelSizeMenu(Program& p) {
  Screen& screen = p.m.screen();
  const bool mono = InMonochromeScheme(p.s);

  ScrollWindow(p.m, 3, 11, 19, 71, 16, 32);
  PaintBox(p.m, 6, 23, 14, 53, 0);

  screen.Locate(18, 14);
  screen.Colour(0, 2);
  screen.Print("LABLOX - Mailing Label Maker    " + std::string(kAuthorship), true);

  screen.Colour(mono ? 0 : 4, 7);
  screen.Locate(5, 25);
  screen.Print("      Use CURSOR & ENTER       ", true);
  screen.Locate(6, 25);
  screen.Print("        Keys to Select         ", true);
  screen.Locate(7, 25);
  screen.Print("      Desired  Label Size      ", true);

  screen.Locate(23, 31);
  screen.Colour(14, mono ? 0 : 6);
  screen.Print("Press F10 to Quit", true);

  screen.Locate(8, 25);
  p.s.TextFg = 8;
  p.s.TextBg = 7;
  p.s.MenuWidth = 29;
  MenuBox(p, p.s.MenuItems, p.s.MenuChoice);

  if (p.s.MenuChoice == 0) {
    screen.Locate(23, 27);
    screen.Print("   Escape was pressed    ", true);
    p.m.WaitSeconds(0.5);
    ClosingCredits(p);
  }
}

}  // namespace lablox
