#include "program/stages/title_splash.h"

#include "program/screen/banner.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/panel.h"
#include "program/screen/screen_blocks.h"

namespace lablox {

namespace {

// The banner's rows stand over the town line, from column 13.
constexpr int kBannerLeft = 13;
constexpr int kTownRow = 9;

// The low rumble after each push: four pairs of 40 and 50 Hz.
void Rumble(Program& p) {
  if (!p.s.SoundOn) return;
  for (int i = 0; i < 4; ++i) {
    p.m.speaker().Sound(40, 0.45);
    p.m.speaker().Sound(50, 0.65);
  }
}

}  // namespace

void TitleSplash(Program& p) {
  Machine& m = p.m;
  Screen& screen = m.screen();
  const bool mono = InMonochromeScheme(p.s);

  // The bar comes in from the right edge of the panel, its tone falling as it goes.
  screen.Colour(mono ? 0 : 14, 7);
  for (int row = 5; row <= 8; ++row) {
    screen.Locate(row, 70);
    screen.Print("\xDB\xDB");
  }
  for (int i = 0; i < 56; ++i) {
    LScroll(m, 5, 12, 15, 71, 1);
    if (p.s.SoundOn) m.speaker().Sound(7500 - 100 * i, 0.235);
  }
  m.WaitSeconds(1);

  // The banner, bottom row first, each row a little higher in pitch.
  screen.Locate(kTownRow, kBannerLeft);
  screen.Print("   ");
  const auto banner = BannerRows();
  for (int row = 4; row >= 1; --row) {
    screen.Locate(kTownRow - 5 + row, kBannerLeft);
    screen.Print(banner[static_cast<std::size_t>(row - 1)]);
    if (p.s.SoundOn) m.speaker().Sound(4225 - 100 * row, 1.15);
    m.WaitSeconds(0.21);
  }
  screen.Locate(kTownRow, kBannerLeft);
  screen.Colour(mono ? kBlack : kRed, kLightGrey);
  screen.Print(TownLine());
  if (p.s.SoundOn) m.speaker().Sound(4225, 1.15);

  // Pushed down six lines, then slid sixteen columns right.
  for (int step = 0; step < 6; ++step) {
    ScrollPanel(m, ScrollDownBy(1), 112);
    m.WaitSeconds(0.175);
  }
  Rumble(p);
  for (int step = 0; step < 16; ++step) {
    SlidePanelRight(m);
    m.WaitSeconds(0.085);
  }
  Rumble(p);
}

}  // namespace lablox
