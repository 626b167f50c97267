#include "platform/screen.h"

#include <gtest/gtest.h>

namespace lablox {
namespace {

TEST(Attribute, FollowsTheColourRule) {
  struct Case {
    int fg, bg;
    std::uint8_t attr;
  } cases[] = {
      {7, 6, 103},  {0, 2, 32},   {0, 7, 112},    {30, 4, 0xCE}, {31, 6, 0xEF},
      {8, 7, 0x78}, {7, 8, 0x07}, {15, 15, 0x7F}, {16, 0, 0x80}, {14, 0, 0x0E},
  };
  for (const Case& c : cases) EXPECT_EQ(Attribute(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
}

struct ScreenTest : ::testing::Test {
  Steps steps;
  Screen screen{steps};
  std::string Row(int row, int col, int len) {
    std::string t;
    for (int c = col; c < col + len; ++c) t += static_cast<char>(screen.Read(row, c).ch);
    return t;
  }
};

TEST_F(ScreenTest, SelectingOneHalfKeepsTheOther) {
  screen.Colour(7, 6);
  screen.Foreground(31);
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(31, 6));
  screen.Background(2);
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(31, 2));
  screen.Foreground(4);
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(4, 2));
}

TEST_F(ScreenTest, PrintAdvancesWrapsAndBreaksLines) {
  screen.Colour(0, 2);
  screen.Locate(3, 78);
  screen.Print("abcde");
  EXPECT_EQ(Row(3, 78, 3), "abc");
  EXPECT_EQ(Row(4, 1, 2), "de");
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 3);
  EXPECT_EQ(screen.Read(4, 1).attr, 32);
  screen.Print("x", true);
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST_F(ScreenTest, ALineBreakOnTheLastTextRowScrollsRowsOneTo24) {
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(25, 1);
  screen.Print("status");
  screen.Locate(24, 1);
  screen.Print("last", true);
  EXPECT_EQ(Row(23, 1, 4), "last");
  EXPECT_EQ(Row(1, 1, 3), "   ");
  EXPECT_EQ(Row(25, 1, 6), "status");
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST_F(ScreenTest, ACursorMoveOffTheScreenLeavesTheCursorWhereItWas) {
  screen.Locate(12, 40);
  for (auto [r, c] : {std::pair{0, 5}, {5, 0}, {26, 1}, {1, 81}, {-1, -1}}) {
    screen.Locate(r, c);
    EXPECT_EQ(screen.CursorRow(), 12);
    EXPECT_EQ(screen.CursorCol(), 40);
  }
  screen.Locate(25, 80);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 80);
}

TEST_F(ScreenTest, ClearFillsWithBlanksInTheCurrentColours) {
  screen.Print("hello");
  screen.Colour(31, 6);
  screen.Clear();
  for (int r : {1, 13, 25}) {
    for (int c : {1, 40, 80}) EXPECT_EQ(screen.Read(r, c), (Cell{' ', 0xEF}));
  }
}

TEST_F(ScreenTest, ScrollsOnlyInsideTheRectangle) {
  for (int r = 1; r <= 25; ++r) screen.Write(r, 10, Cell{static_cast<std::uint8_t>('A' + r), 7});
  screen.ScrollUp(3, 10, 6, 10, 1, 32);
  EXPECT_EQ(screen.Read(3, 10).ch, 'A' + 4);
  EXPECT_EQ(screen.Read(5, 10).ch, 'A' + 6);
  EXPECT_EQ(screen.Read(6, 10), (Cell{' ', 32}));
  EXPECT_EQ(screen.Read(7, 10).ch, 'A' + 7);
  EXPECT_EQ(screen.Read(2, 10).ch, 'A' + 2);
  screen.ScrollDown(3, 10, 6, 10, 2, 112);
  EXPECT_EQ(screen.Read(3, 10), (Cell{' ', 112}));
  EXPECT_EQ(screen.Read(4, 10), (Cell{' ', 112}));
  EXPECT_EQ(screen.Read(5, 10).ch, 'A' + 4);
  EXPECT_EQ(screen.Read(7, 10).ch, 'A' + 7);
  screen.ScrollUp(3, 10, 6, 10, 0, 0);
  for (int r = 3; r <= 6; ++r) EXPECT_EQ(screen.Read(r, 10), (Cell{' ', 0}));
}

TEST_F(ScreenTest, PaletteChangesAndRestores) {
  EXPECT_EQ(screen.GetPalette(), kDefaultPalette);
  const auto before = screen.Generation();
  screen.SetPaletteEntry(14, 18);
  EXPECT_EQ(screen.GetPalette()[14], 18);
  EXPECT_GT(screen.Generation(), before);
  screen.RestoreDefaultPalette();
  EXPECT_EQ(screen.GetPalette(), kDefaultPalette);
}

TEST(ScreenWithoutPalette, SkipsPaletteChangesSilently) {
  Steps steps;
  Screen screen(steps, false);
  screen.SetPaletteEntry(1, 9);
  EXPECT_EQ(screen.GetPalette(), kDefaultPalette);
}

TEST_F(ScreenTest, EveryOperationReachesABoundaryOnlyWhenOutermost) {
  int boundaries = 0;
  steps.SetHook([&] { ++boundaries; });
  screen.Print("a");
  screen.Locate(2, 2);
  EXPECT_EQ(boundaries, 2);
  steps.Run([&] {
    screen.Print("b");
    screen.Print("c");
  });
  EXPECT_EQ(boundaries, 3);
}

}  // namespace
}  // namespace lablox
