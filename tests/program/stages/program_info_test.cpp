// The program-information screen of menu item 4: two pages, then back to the menu.
#include <gtest/gtest.h>

#include "program/stages.h"
#include "support/headless_pc.h"
#include "support/snapshot.h"

namespace lablox::test {
namespace {

constexpr std::uint8_t kPageText = 0x71;  // 1 on 7
constexpr std::uint8_t kBlack = 0x70;     // 0 on 7
constexpr std::uint8_t kRed = 0x74;       // 4 on 7
constexpr std::uint8_t kPanel = 32;

struct Line {
  int row;
  int col;
  std::string text;
  std::uint8_t colour;
  std::uint8_t mono_colour;
};

void ExpectLines(const HeadlessPc& pc, const std::vector<Line>& lines, bool mono) {
  for (const Line& l : lines) {
    const int len = static_cast<int>(l.text.size());
    EXPECT_EQ(pc.Text(l.row, l.col, len), l.text) << "row " << l.row;
    EXPECT_TRUE(pc.AllAttr(l.row, l.col, l.row, l.col + len - 1, mono ? l.mono_colour : l.colour))
        << "row " << l.row;
  }
}

// Item 4, then the given keys; the run stops where the keys run out.
HeadlessPc& Open(HeadlessPc& pc, std::initializer_list<Key> keys) {
  pc.Keys({kUp, kEnter});
  pc.Keys(keys);
  pc.Run();
  return pc;
}

TEST(ProgramInfoScreen, FirstPage) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    HeadlessPc pc(Display(mono));
    Open(pc, {});
    ExpectLines(
        pc,
        {
            {5, 16, "LABLOX produces Mailing Labels w/ a return address", kPageText, kBlack},
            {8, 16, "It should work on most Epson compatible printers", kPageText, kBlack},
            {9, 16, "     and is set up for tractor feed labels.", kPageText, kBlack},
            {23, 31, "   Press a key   ", kRed, kRed},
        },
        mono);
    // The maker's line and the years, black, at their lengths.
    EXPECT_EQ(pc.Text(16, 16, 49), "Written by The LABLOX Project, Labelton, LX 0001 ");
    EXPECT_TRUE(pc.AllAttr(16, 16, 16, 63, kBlack));
    EXPECT_EQ(pc.Text(18, 18, 34), "Copyright (c) 2026 LABLOX authors ");
    EXPECT_TRUE(pc.AllAttr(18, 18, 18, 50, kBlack));
    // The rest of the panel is the wipe's blank 0 on 7.
    EXPECT_EQ(pc.Text(3, 11, 61), std::string(61, ' '));
    EXPECT_EQ(pc.Text(12, 11, 61), std::string(61, ' '));
    EXPECT_TRUE(pc.AllAttr(3, 11, 4, 71, 112));
    EXPECT_TRUE(pc.AllAttr(10, 11, 15, 71, 112));
  }
}

TEST(ProgramInfoScreen, SecondPageWithTheKeyLegend) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    HeadlessPc pc(Display(mono));
    Open(pc, {Key::Char('x')});
    ExpectLines(
        pc,
        {
            {7, 16, "After selecting the size of the label you will be", kBlack, kBlack},
            {8, 16, "using, enter the address you want.    Your return ", kBlack, kBlack},
            {9, 16, "address should be in the file RETADDRS.TXT on the ", kBlack, kBlack},
            {10, 16, "same directory as the main program.", kBlack, kBlack},
            {12, 19, "The 4 in. X 2 in. labels work the best for me.", kBlack, kBlack},
            {18, 16, "After the Menu, the Escape key restarts the program.", kBlack, kBlack},
            {14, 19, "F1-", kBlack, kBlack},
            {14, 23, "Help & Info", kRed, kBlack},
            {14, 38, "F5-", kBlack, kBlack},
            {14, 43, "Sound Prompts    On/Off", kRed, kBlack},
            {15, 19, "F2-", kBlack, kBlack},
            {15, 23, "F-Key Status", kRed, kBlack},
            {15, 38, "F6-", kBlack, kBlack},
            {15, 43, "Bold Print       On/Off", kRed, kBlack},
            {16, 19, "F3-", kBlack, kBlack},
            {16, 23, "Monochrome", kRed, kBlack},
            {16, 38, "F7-", kBlack, kBlack},
            {16, 43, "Double Strike    On/Off", kRed, kBlack},
            {17, 19, "F4-", kBlack, kBlack},
            {17, 23, "CGA / EGA", kRed, kBlack},
            {23, 31, "   Press a key   ", kRed, kRed},
            // The first page's top line is above the blanked rows and stays.
            {5, 16, "LABLOX produces Mailing Labels w/ a return address", kPageText, kBlack},
        },
        mono);
    EXPECT_EQ(pc.Text(11, 11, 61), std::string(61, ' '));
    EXPECT_EQ(pc.Text(6, 11, 61), std::string(61, ' '));
    EXPECT_EQ(pc.Text(13, 11, 61), std::string(61, ' '));
    EXPECT_TRUE(pc.AllAttr(6, 11, 6, 71, 112));
  }
}

TEST(ProgramInfoScreen, EachKeyIsDroppedAndTheSecondLeadsBackToTheMenu) {
  // A Down as the first key turns the page and does nothing else; the Enter that closes
  // the second page comes with a Down, which ReturnToMenu drops.
  HeadlessPc pc;
  pc.Keys({kUp, kEnter, kDown});
  pc.KeyAt(kEnter, 1.0).KeyAt(kDown, 1.0);
  pc.Run();
  EXPECT_EQ(pc.program.s.MenuChoice, 1);
  EXPECT_TRUE(pc.AllAttr(9, 26, 9, 54, 0x07));  // item 1 highlighted on the new menu
  EXPECT_EQ(pc.program.s.HelpContext, HelpTopic::kAddressEntry);
  EXPECT_EQ(pc.Text(23, 31, 17), "Press F10 to Quit");
  // The label job is untouched by item 4.
  EXPECT_EQ(pc.program.s.LabelSize, 0);
  EXPECT_EQ(pc.program.s.FormLength, 12);
  EXPECT_TRUE(pc.program.s.PrintJobTitle.empty());
}

TEST(ProgramInfoScreen, FunctionKeysWorkOnItsPagesAndDoNotTurnThem) {
  HeadlessPc pc;
  Open(pc, {F(5), F(9)});
  EXPECT_EQ(pc.Text(24, 10, 9), "Sound Off");
  EXPECT_EQ(pc.Text(5, 16, 6), "LABLOX");
  EXPECT_EQ(pc.Text(8, 16, 10), "It should ");  // still the first page
  EXPECT_EQ(pc.tones.tones().size(), 16u);
}

}  // namespace
}  // namespace lablox::test
