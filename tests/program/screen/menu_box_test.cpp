#include "program/screen/menu_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

struct MenuBoxTest : ::testing::Test {
  HeadlessPc pc;
  std::vector<std::string> items{"", "one", "two", "three", "four"};
  int choice = -1;
  void Open(int fg = 8, int bg = 7, int width = 29) {
    pc.machine.screen().Locate(8, 25);
    MenuBox(pc.program, items, choice, MenuStyle{.fg = fg, .bg = bg, .width = width});
  }
};

TEST_F(MenuBoxTest, KeysMoveTheHighlightAndEnterChooses) {
  struct Case {
    std::vector<Key> keys;
    int choice;
  } cases[] = {
      {{kEnter}, 1},
      {{kEsc}, 0},
      {{kUp, kEnter}, 4},
      {{kEnd, kDown, kEnter}, 1},
      {{kDown, kDown, kEnter}, 3},
      {{kEnd, kHome, kEnter}, 1},
      {{kDown, kEnd, kEnter}, 4},
      {{Key::Char('2'), Key::Char('x'), Key::Extended(77), Key::Extended(75), F(1), Key::Char(9),
        kEnter},
       1},
      {{kDown, kEsc}, 0},
  };
  for (const Case& c : cases) {
    HeadlessPc fresh;
    for (Key k : c.keys) fresh.Keys({k});
    int got = -1;
    MenuBox(fresh.program, items, got, MenuStyle{.fg = 8, .bg = 7, .width = 29});
    EXPECT_EQ(got, c.choice);
    EXPECT_TRUE(fresh.backend.ScriptDone());
  }
}

TEST_F(MenuBoxTest, DrawsTheDoubleLineBoxAndHighlightsItemOne) {
  pc.Keys({kEsc});
  Open();
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(pc.Text(8, 25, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(pc.Text(9, 25, 31), "\xBAone" + std::string(26, ' ') + "\xBA");
  EXPECT_EQ(pc.Text(12, 25, 31),
            "\xBA"
            "four" +
                std::string(25, ' ') + "\xBA");
  EXPECT_EQ(pc.Text(13, 25, 31), "\xC8" + std::string(29, '\xCD') + "\xBC");
  EXPECT_EQ(pc.Text(14, 25, 1), " ");
  // Esc leaves item 1 highlighted: 29 cells of 7 on 0.
  EXPECT_TRUE(pc.AllAttr(9, 26, 9, 54, 0x07));
  EXPECT_TRUE(pc.AllAttr(10, 26, 12, 54, 0x78));
  EXPECT_EQ(pc.machine.screen().CurrentAttribute(), 0x78);
}

TEST_F(MenuBoxTest, MovingTheHighlightRestoresTheItemItLeaves) {
  pc.Keys({kDown, kDown, kUp, kEnter});
  Open();
  EXPECT_EQ(choice, 2);
  EXPECT_TRUE(pc.AllAttr(9, 26, 9, 54, 0x78));
  EXPECT_TRUE(pc.AllAttr(10, 26, 10, 54, 0x07));
  EXPECT_TRUE(pc.AllAttr(11, 26, 11, 54, 0x78));
}

TEST_F(MenuBoxTest, EmptyUpperItemsMakeAShorterBoxButInnerOnesAreBlankLines) {
  items = {"", "one", "", "three", "", ""};
  pc.Keys({kUp, kEnter});
  Open();
  EXPECT_EQ(choice, 3);  // the last non-empty item
  EXPECT_EQ(pc.Text(10, 25, 31), "\xBA" + std::string(29, ' ') + "\xBA");
  EXPECT_EQ(pc.Text(12, 25, 1), "\xC8");
  EXPECT_EQ(pc.Text(13, 25, 1), " ");
}

TEST_F(MenuBoxTest, LongItemsAreCutToTheWidthWithoutChangingThem) {
  items = {"", "abcdefghij", "xy"};
  pc.Keys({kEnter});
  Open(8, 7, 4);
  EXPECT_EQ(pc.Text(9, 25, 6),
            "\xBA"
            "abcd\xBA");
  EXPECT_EQ(pc.Text(10, 25, 6), "\xBAxy  \xBA");
  EXPECT_EQ(items[1], "abcdefghij");
}

TEST_F(MenuBoxTest, ZeroOnZeroBecomesSevenOnZero) {
  pc.Keys({kEnter});
  Open(0, 0);
  EXPECT_EQ(pc.program.s.TextFg, 7);
  EXPECT_EQ(pc.Attr(8, 25), 0x07);
  EXPECT_EQ(pc.Attr(10, 30), 0x07);
  EXPECT_EQ(pc.Attr(9, 30), 0x70);  // the highlight, 0 on 7
}

}  // namespace
}  // namespace lablox::test
