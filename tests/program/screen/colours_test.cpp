#include "program/screen/colours.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

Palette With(std::initializer_list<std::pair<int, int>> entries) {
  Palette p = kDefaultPalette;
  for (auto [e, v] : entries) p[static_cast<std::size_t>(e)] = static_cast<std::uint8_t>(v);
  return p;
}
const Palette kGrey = With({{1, 0}, {2, 7}, {4, 0}, {6, 0}, {8, 0}, {14, 15}});
const Palette kEga = With({{1, 9}, {4, 33}, {3, 11}, {7, 38}, {8, 41}, {14, 18}});

struct ColoursTest : ::testing::Test {
  HeadlessPc pc;
  State& s = pc.program.s;
  Screen& screen = pc.machine.screen();
  void SetUp() override {
    SetUpDisplay(pc.program);
    s.TextFg = 0;
    s.TextBg = 7;
    screen.Locate(9, 33);
    screen.Colour(3, 3);
  }
  void ExpectScheme(ColourScreenSetting colour_screen, EgaColoursSetting ega, const char* text,
                    std::uint8_t attr, const Palette& palette) {
    EXPECT_EQ(s.ColourScreen, colour_screen);
    EXPECT_EQ(s.EgaColours, ega);
    EXPECT_EQ(pc.Text(23, 10, 10), text);
    EXPECT_TRUE(pc.AllAttr(23, 10, 23, 19, attr));
    EXPECT_EQ(screen.GetPalette(), palette);
    // Back on the interrupted screen's colours and cursor cell.
    EXPECT_EQ(screen.CurrentAttribute(), Attribute(0, 7));
    EXPECT_EQ(screen.CursorRow(), 9);
    EXPECT_EQ(screen.CursorCol(), 33);
  }
};

TEST_F(ColoursTest, SetUpDisplayOnAColourDisplay) {
  EXPECT_EQ(s.ColourScreen, ColourScreenSetting::kCga);
  EXPECT_EQ(s.EgaColours, EgaColoursSetting::kCga);
  EXPECT_EQ(screen.GetPalette(), kDefaultPalette);
  EXPECT_EQ(screen.At(13, 40), (Cell{' ', 103}));
}

TEST_F(ColoursTest, F3TakesCgaToMonochromeAndBack) {
  ToggleMonochrome(pc.program);
  ExpectScheme(ColourScreenSetting::kMonochrome, EgaColoursSetting::kMonochrome, "Monochrome",
               Attribute(7, 0), kGrey);
  ToggleMonochrome(pc.program);
  ExpectScheme(ColourScreenSetting::kCga, EgaColoursSetting::kCga, "CGA Colors", Attribute(7, 6),
               kDefaultPalette);
}

TEST_F(ColoursTest, F4TakesCgaToEgaAndBack) {
  ToggleEgaColours(pc.program);
  ExpectScheme(ColourScreenSetting::kEga, EgaColoursSetting::kEga, "EGA Colors", Attribute(7, 6),
               kEga);
  ToggleEgaColours(pc.program);
  ExpectScheme(ColourScreenSetting::kCga, EgaColoursSetting::kCga, "CGA Colors", Attribute(7, 6),
               kDefaultPalette);
}

TEST_F(ColoursTest, TheOtherToggleDoesNothingInEgaAndMonochrome) {
  ToggleEgaColours(pc.program);
  screen.Write(23, 10, Cell{'#', 1});
  const auto generation = screen.Generation();
  ToggleMonochrome(pc.program);  // F3 in EGA
  EXPECT_EQ(screen.Generation(), generation);
  EXPECT_EQ(s.ColourScreen, ColourScreenSetting::kEga);
  EXPECT_EQ(screen.GetPalette(), kEga);
  ToggleEgaColours(pc.program);  // back to CGA, then monochrome
  ToggleMonochrome(pc.program);
  const auto mono_generation = screen.Generation();
  ToggleEgaColours(pc.program);  // F4 in monochrome
  EXPECT_EQ(screen.Generation(), mono_generation);
  EXPECT_EQ(s.EgaColours, EgaColoursSetting::kMonochrome);
  EXPECT_EQ(screen.GetPalette(), kGrey);
}

TEST(SetUpDisplayMono, DetectsMonochromeLeavesPaletteAndScreen) {
  HeadlessPc pc(PcSetup{.monochrome = true, .command_tail = ""});
  pc.machine.screen().SetPaletteEntry(3, 40);
  pc.machine.screen().Write(5, 5, Cell{'k', 0x1F});
  SetUpDisplay(pc.program);
  EXPECT_EQ(pc.program.s.ColourScreen, ColourScreenSetting::kMonochrome);
  EXPECT_EQ(pc.program.s.EgaColours, EgaColoursSetting::kMonochrome);
  EXPECT_EQ(pc.program.s.TextFg, 7);
  EXPECT_EQ(pc.program.s.TextBg, 6);
  EXPECT_EQ(pc.machine.screen().GetPalette(), kDefaultPalette);
  EXPECT_EQ(pc.machine.screen().At(5, 5), (Cell{'k', 0x1F}));
  EXPECT_EQ(pc.machine.screen().CurrentAttribute(), Attribute(7, 0));
  // F3 then reaches the CGA scheme with its default palette.
  ToggleMonochrome(pc.program);
  EXPECT_EQ(pc.program.s.ColourScreen, ColourScreenSetting::kCga);
  EXPECT_EQ(pc.Text(23, 10, 10), "CGA Colors");
}

}  // namespace
}  // namespace lablox::test
