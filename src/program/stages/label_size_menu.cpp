#include "program/stages/label_size_menu.h"

#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"
#include "program/screen/menu_box.h"
#include "program/screen/panel.h"
#include "program/screen/placed_text.h"
#include "program/screen/screen_blocks.h"
#include "program/stages.h"

namespace lablox {

namespace {

constexpr Placed kHowTo[] = {
    {5, 25, "      Use CURSOR & ENTER       "},
    {6, 25, "        Keys to Select         "},
    {7, 25, "      Desired  Label Size      "},
};

// 23 characters: the years and the makers.
constexpr std::string_view kAuthorship = "(c) 2026 LABLOX authors";
static_assert(kAuthorship.size() == 23);

}  // namespace

void LabelSizeMenu(Program& p) {
  Screen& screen = p.m.screen();
  const bool mono = InMonochromeScheme(p.s);

  ScrollPanel(p.m, 16, 32);
  PaintBox(p.m, 6, 23, 14, 53, 0);

  screen.Locate(18, 14);
  screen.Colour(kBlack, kGreen);
  screen.Print("LABLOX - Mailing Label Maker    " + std::string(kAuthorship), true);

  screen.Colour(mono ? kBlack : kRed, kLightGrey);
  PrintLines(screen, kHowTo);

  screen.Locate(kShortHint.row, kShortHint.col);
  screen.Colour(kYellow, mono ? kBlack : kBrown);
  screen.Print("Press F10 to Quit", true);

  screen.Locate(8, 25);
  MenuBox(p, p.s.MenuItems, p.s.MenuChoice, MenuStyle{.fg = 8, .bg = 7, .width = 29});

  if (p.s.MenuChoice == 0) {
    screen.Locate(kHintLine.row, kHintLine.col);
    screen.Print("   Escape was pressed    ", true);
    p.m.WaitSeconds(0.5);
    ClosingCredits(p);
  }
}

}  // namespace lablox
