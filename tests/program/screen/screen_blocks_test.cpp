#include "program/screen/screen_blocks.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

struct ScreenBlocksTest : ::testing::Test {
  HeadlessPc pc;
  Screen& screen = pc.machine.screen();
  // Every cell different: character from its column, attribute from its row.
  void Fill() {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        screen.At(r, c) = Cell{static_cast<std::uint8_t>(33 + c), static_cast<std::uint8_t>(r)};
      }
    }
  }
  Cell Original(int r, int c) {
    return Cell{static_cast<std::uint8_t>(33 + c), static_cast<std::uint8_t>(r)};
  }
};

TEST_F(ScreenBlocksTest, PaintBoxChangesOnlyAttributes) {
  Fill();
  PaintBox(pc.machine, 4, 9, 20, 69, 0);
  PaintBox(pc.machine, 4, 9, 20, 69, 112);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 4 && r <= 20 && c >= 9 && c <= 69;
      EXPECT_EQ(screen.At(r, c).ch, Original(r, c).ch);
      EXPECT_EQ(screen.At(r, c).attr, inside ? 112 : r);
    }
  }
}

TEST_F(ScreenBlocksTest, LScrollMovesTheBlockOneColumnLeft) {
  Fill();
  LScroll(pc.machine, 5, 12, 15, 71, 1);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      Cell want = Original(r, c);
      if (r >= 5 && r <= 15 && c >= 11 && c <= 70) want = Original(r, c + 1);
      if (r >= 5 && r <= 15 && c == 71) want.ch = ' ';
      EXPECT_EQ(screen.At(r, c), want) << r << "," << c;
    }
  }
}

TEST_F(ScreenBlocksTest, RScrollMovesTheBlockRightAndCarriesItsLeftColumn) {
  Fill();
  RScroll(pc.machine, 3, 11, 19, 70, 1);
  EXPECT_EQ(screen.At(3, 71), Original(3, 70));
  EXPECT_EQ(screen.At(3, 12), Original(3, 11));
  EXPECT_EQ(screen.At(3, 11), (Cell{' ', 3}));
  EXPECT_EQ(screen.At(3, 72), Original(3, 72));
  EXPECT_EQ(screen.At(2, 40), Original(2, 40));
  for (int i = 1; i < 61; ++i) RScroll(pc.machine, 3, 11, 19, 70, 1);
  for (int r = 3; r <= 19; ++r) {
    for (int c = 11; c <= 71; ++c)
      EXPECT_EQ(screen.At(r, c), (Cell{' ', static_cast<std::uint8_t>(r)}));
    EXPECT_EQ(screen.At(r, 72), Original(r, 72));
    EXPECT_EQ(screen.At(r, 10), Original(r, 10));
  }
}

TEST_F(ScreenBlocksTest, ScrollWindowTakesDirectionAndCountFromLines) {
  struct Case {
    int top, bottom, lines;
    // the row whose content each row of the rectangle shows afterwards, 0 for blank
    std::vector<int> from;
  } cases[] = {
      {3, 19, 16, {19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, 7, 1, {4, 5, 6, 7, 0}},
      {3, 7, 257, {0, 3, 4, 5, 6}},
      {3, 7, 258, {0, 0, 3, 4, 5}},
      {3, 7, 0, {0, 0, 0, 0, 0}},
      {3, 7, 5, {0, 0, 0, 0, 0}},
      {6, 18, 269, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Fill();
    ScrollWindow(pc.machine, c.top, 11, c.bottom, 71, c.lines, 32);
    for (int r = c.top; r <= c.bottom; ++r) {
      const int from = c.from[static_cast<std::size_t>(r - c.top)];
      for (int col : {11, 40, 71}) {
        const Cell want = from ? Original(from, col) : Cell{' ', 32};
        EXPECT_EQ(screen.At(r, col), want) << "lines " << c.lines << " row " << r;
      }
      EXPECT_EQ(screen.At(r, 10), Original(r, 10));
      EXPECT_EQ(screen.At(r, 72), Original(r, 72));
    }
    EXPECT_EQ(screen.At(c.top - 1, 40), Original(c.top - 1, 40));
    EXPECT_EQ(screen.At(c.bottom + 1, 40), Original(c.bottom + 1, 40));
  }
}

TEST_F(ScreenBlocksTest, SaveAndRestoreGiveBackTheWholeScreen) {
  Fill();
  screen.At(25, 80) = Cell{'Z', 0xCE};
  ScrnSave(pc.machine, 1, 1, 25, 80, pc.program.s.ScreenBuffer, 0);
  EXPECT_EQ(pc.program.s.ScreenBuffer[0], (1 << 8) | (33 + 1));
  EXPECT_EQ(pc.program.s.ScreenBuffer[(12 - 1) * 80 + (40 - 1)], (12 << 8) | (33 + 40));
  EXPECT_EQ(pc.program.s.ScreenBuffer[1999], (0xCE << 8) | 'Z');
  screen.Colour(1, 2);
  screen.Locate(7, 7);
  ScrollWindow(pc.machine, 1, 1, 25, 80, 0, 0);
  ScrnRest(pc.machine, 1, 1, 25, 80, pc.program.s.ScreenBuffer, 0);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r == 25 && c == 80) continue;
      EXPECT_EQ(screen.At(r, c), Original(r, c));
    }
  }
  EXPECT_EQ(screen.At(25, 80), (Cell{'Z', 0xCE}));
  // Neither the cursor nor the colours are part of it.
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(1, 2));
}

TEST_F(ScreenBlocksTest, APartialBlockGoesToTheNamedElement) {
  Fill();
  std::array<std::uint16_t, 20> buffer{};
  ScrnSave(pc.machine, 2, 3, 3, 5, buffer, 4);
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(buffer[4], (2 << 8) | (33 + 3));
  EXPECT_EQ(buffer[7], (3 << 8) | (33 + 3));
  EXPECT_EQ(buffer[9], (3 << 8) | (33 + 5));
  EXPECT_EQ(buffer[10], 0);
  ScrnRest(pc.machine, 10, 10, 11, 12, buffer, 4);
  EXPECT_EQ(screen.At(10, 10), Original(2, 3));
  EXPECT_EQ(screen.At(11, 12), Original(3, 5));
}

TEST_F(ScreenBlocksTest, RoutinesMoveNeitherCursorNorColours) {
  screen.Locate(12, 40);
  screen.Colour(14, 6);
  PaintBox(pc.machine, 1, 1, 5, 5, 0);
  LScroll(pc.machine, 1, 2, 5, 5, 1);
  RScroll(pc.machine, 1, 1, 5, 5, 1);
  ScrollWindow(pc.machine, 1, 1, 5, 5, 257, 112);
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorCol(), 40);
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(14, 6));
}

}  // namespace
}  // namespace lablox::test
