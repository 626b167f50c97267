#include "program/screen/colours.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"

namespace lablox {

namespace {

using Entries = std::initializer_list<std::pair<int, int>>;
constexpr Entries kGreyEntries = {{1, 0}, {2, 7}, {4, 0}, {6, 0}, {8, 0}, {14, 15}};
constexpr Entries kEgaEntries = {{1, 9}, {4, 33}, {3, 11}, {7, 38}, {8, 41}, {14, 18}};

void SetEntries(Program& p, Entries entries) {
  for (auto [entry, colour] : entries) p.m.screen().SetPaletteEntry(entry, colour);
}

// Prints the scheme status text at row 23, column 10, then changes the palette, and
// returns to the interrupted screen's colours and cursor cell.
void ShowScheme(Program& p, std::string_view text, Entries entries, bool default_palette) {
  Screen& screen = p.m.screen();
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  screen.Locate(kSchemeStatus.row, kSchemeStatus.col);
  screen.Colour(kLightGrey, InMonochromeScheme(p.s) ? kBlack : kBrown);
  screen.Print(text);
  if (default_palette) {
    screen.RestoreDefaultPalette();
  } else {
    SetEntries(p, entries);
  }
  SelectTextColours(p);
  screen.Locate(row, col);
}

}  // namespace

void SelectTextColours(Program& p) {
  p.m.screen().Colour(p.s.TextFg, p.s.TextBg);
}

void SetUpDisplay(Program& p) {
  Screen& screen = p.m.screen();
  screen.RestoreDefaultPalette();
  // The text mode itself needs nothing on this machine: it is always 80 x 25 text.
  if (p.m.StartsMonochrome()) {
    p.s.ColourScreen = ColourScreenSetting::kMonochrome;
    p.s.EgaColours = EgaColoursSetting::kMonochrome;
  }
  p.s.TextFg = 7;
  p.s.TextBg = 6;
  if (InMonochromeScheme(p.s)) {
    screen.Colour(kLightGrey, kBlack);
  } else {
    SelectTextColours(p);
    screen.Clear();
  }
}

void ToggleMonochrome(Program& p) {
  if (p.s.ColourScreen == ColourScreenSetting::kCga) {
    p.s.ColourScreen = ColourScreenSetting::kMonochrome;
    p.s.EgaColours = EgaColoursSetting::kMonochrome;
    ShowScheme(p, "Monochrome", kGreyEntries, false);
  } else if (p.s.ColourScreen == ColourScreenSetting::kMonochrome) {
    p.s.ColourScreen = ColourScreenSetting::kCga;
    p.s.EgaColours = EgaColoursSetting::kCga;
    ShowScheme(p, "CGA Colors", {}, true);
  }
}

void ToggleEgaColours(Program& p) {
  if (p.s.EgaColours == EgaColoursSetting::kCga) {
    p.s.EgaColours = EgaColoursSetting::kEga;
    p.s.ColourScreen = ColourScreenSetting::kEga;
    ShowScheme(p, "EGA Colors", kEgaEntries, false);
  } else if (p.s.EgaColours == EgaColoursSetting::kEga) {
    p.s.EgaColours = EgaColoursSetting::kCga;
    p.s.ColourScreen = ColourScreenSetting::kCga;
    ShowScheme(p, "CGA Colors", {}, true);
  }
}

}  // namespace lablox
