// The closing sequence: the slide, the splash, the credits and the logo's flicker, then
// the printer's reset and the screen closing.
#include <cmath>
#include <string>
#include <string_view>

#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"
#include "program/screen/panel.h"
#include "program/screen/placed_text.h"
#include "program/screen/screen_blocks.h"
#include "program/stages.h"
#include "program/stages/start_label_job.h"
#include "program/stages/title_splash.h"

namespace lablox {

namespace {

// The maker's address round the logo, and the credits above it, each line at the length
// the screen's layout gives it.
constexpr Placed kCredits[] = {
    {16, 34, "The LABLOX Project"},
    {17, 34, "Labelton, LX 0001"},
    {4, 14, "Special subroutines   =  QuickPak from Crescent Software"},
    {5, 14, "                              ported anew for LABLOX"},
    {6, 14, "Development tool      =  C++20 for the LABLOX port."},
    {7, 14, "                              built by LABLOX authors"},
};
static_assert(kCredits[0].text.size() == 18 && kCredits[1].text.size() == 17);
static_assert(kCredits[3].text.size() == 52 && kCredits[4].text.size() == 51 &&
              kCredits[5].text.size() == 53);

// A palette colour from lowest to lowest + span: a random fraction of the span, rounded to
// the nearest whole number.
int RandomColour(Program& p, int span, int lowest) {
  return static_cast<int>(std::nearbyint(p.m.RandomFraction() * span + lowest));
}

}  // namespace

void ClosingCredits(Program& p) {
  Machine& m = p.m;
  Screen& screen = m.screen();
  const bool mono = InMonochromeScheme(p.s);
  // F10 is the way out, and this is it: from here on it is an ordinary key, so it neither
  // starts the credits over nor goes unheard at the final key wait.
  m.keyboard().SetLive(10, false);
  // Without the credits the printer gets the same reset and the program ends at once.
  if (!m.environment().ClosingCredits()) {
    ResetPrinter(p);
    screen.RestoreDefaultPalette();
    screen.Colour(kLightGrey, kBlack);
    screen.Clear();
    m.environment().End(0);
  }

  screen.ShowCursor(false);
  for (int i = 60; i >= 0; --i) {
    SlidePanelRight(m);
    if (p.s.SoundOn) m.speaker().Sound(i * 100 + 500, 0.125);
  }
  WipePanelDown(m, 112);
  screen.Colour(kLightGrey, kBrown);
  screen.Locate(kHintLine.row, kHintLine.col);
  screen.Print(std::string(28, ' '));
  if (mono) screen.SetPaletteEntry(14, 0);

  TitleSplash(p);

  screen.Colour(mono ? 0 : 1, 7);
  PrintLines(screen, kCredits);

  // Keys typed during the show do not end it.
  m.FlushKeys();
  screen.Colour(11, mono ? 0 : 2);
  screen.Locate(kHintLine.row, kHintLine.col);
  screen.Print(" PRESS any key to go to DOS ");
  // The logo flickers until a key comes; the scheme is read afresh, as F3 and F4 still work.
  while (!m.InKey()) {
    if (p.s.EgaColours == EgaColoursSetting::kCga) {
      screen.SetPaletteEntry(14, RandomColour(p, 14, 1));
    } else if (p.s.EgaColours == EgaColoursSetting::kEga) {
      screen.SetPaletteEntry(14, RandomColour(p, 48, 15));
    }
    m.WaitSeconds(0.25);
  }

  screen.Foreground(kBlink + kWhite);
  screen.Locate(21, 31);
  screen.Print("Turn Your Printer ON");
  // Reset; a printer that cannot take it is passed by.
  ResetPrinter(p);
  if (p.s.SoundOn) {
    for (int i = 0; i < 40; ++i) m.speaker().Sound(5000 - 125 * i, 0.02);
  }

  // The screen closes on row 13 from both ends.
  screen.Colour(kLightGrey, kBlack);
  for (int step = 0; step < 13; ++step) {
    ScrollWindow(m, 1, 1, 13, 80, ScrollDownBy(1), 0);
    ScrollWindow(m, 13, 1, 25, 80, 1, 0);
  }
  m.WaitSeconds(2);
  screen.RestoreDefaultPalette();
  screen.Colour(kLightGrey, kBlack);
  screen.Clear();
  m.environment().End(0);
}

}  // namespace lablox
