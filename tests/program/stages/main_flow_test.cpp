#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

constexpr std::uint8_t kPanel = 32;          // 0 on 2
constexpr std::uint8_t kHeading = 0x74;      // 4 on 7
constexpr std::uint8_t kMonoHeading = 0x70;  // 0 on 7
constexpr std::uint8_t kItem = 0x78;         // 8 on 7
constexpr std::uint8_t kHighlight = 0x07;    // 7 on 8, shown as 7 on 0

TEST(StartUp, ShowsPrinterMessageWhileThePrinterTakesEscO) {
  HeadlessPc pc;
  std::string shown_at_row_12;
  int frames_before_print = -1;
  std::uint8_t attr = 0;
  pc.backend.OnFrame([&](const Screen& s) {
    std::string row;
    for (int c = 30; c < 50; ++c) row += static_cast<char>(s.At(12, c).ch);
    if (pc.printer.bytes().empty()) {
      shown_at_row_12 = row;
      frames_before_print = pc.backend.Frames();
      attr = s.At(12, 30).attr;
    }
  });
  pc.Run();
  EXPECT_EQ(shown_at_row_12.substr(0, 20), "Turn Your Printer ON");
  EXPECT_GT(frames_before_print, 0);
  EXPECT_EQ(attr, Attribute(31, 6));
  ASSERT_GE(pc.printer.bytes().size(), 2u);
  EXPECT_EQ(pc.printer.bytes()[0], 0x1B);
  EXPECT_EQ(pc.printer.bytes()[1], 'O');
  EXPECT_EQ(pc.printer.bytes().size(), 2u);  // nothing else, no line end
  EXPECT_EQ(pc.program.s.PrinterColumn, 2);  // counted like every other byte
}

TEST(StartUp, APrinterFailureIsIgnoredAndTheMenuShows) {
  for (PrinterStatus failure : {PrinterStatus::kNotReady, PrinterStatus::kOutOfPaper,
                                PrinterStatus::kIoError, PrinterStatus::kTimedOut}) {
    HeadlessPc pc;
    pc.printer.FailWith(failure);
    EXPECT_EQ(pc.Run(), std::nullopt);  // waiting on the menu
    EXPECT_EQ(pc.Text(9, 26, 27), "   4.0 x 2.0   single label");
    EXPECT_TRUE(pc.printer.bytes().empty());
  }
}

TEST(LabelSizeMenu, DrawsTheWholeScreenInTheColourScheme) {
  HeadlessPc pc;
  pc.Run();
  // Panel shadow, the panel and what the menu draws on it.
  EXPECT_TRUE(pc.AllAttr(4, 9, 20, 10, 0));
  EXPECT_TRUE(pc.AllAttr(20, 9, 20, 69, 0));
  EXPECT_NE(pc.Attr(20, 70), 0);
  EXPECT_NE(pc.Attr(3, 9), 0);
  EXPECT_TRUE(pc.AllAttr(3, 11, 4, 71, kPanel));
  EXPECT_TRUE(pc.AllAttr(15, 11, 19, 71, kPanel));
  EXPECT_EQ(pc.Text(5, 25, 31), "      Use CURSOR & ENTER       ");
  EXPECT_EQ(pc.Text(6, 25, 31), "        Keys to Select         ");
  EXPECT_EQ(pc.Text(7, 25, 31), "      Desired  Label Size      ");
  EXPECT_TRUE(pc.AllAttr(5, 25, 7, 55, kHeading));
  // The box.
  EXPECT_EQ(pc.Text(8, 25, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(pc.Text(9, 25, 31), "\xBA   4.0 x 2.0   single label  \xBA");
  EXPECT_EQ(pc.Text(10, 25, 31), "\xBA   4.0 x 1.5   single label  \xBA");
  EXPECT_EQ(pc.Text(11, 25, 31), "\xBA   3.5 x 1.0   double label  \xBA");
  EXPECT_EQ(pc.Text(12, 25, 31), "\xBA     Program Information     \xBA");
  EXPECT_EQ(pc.Text(13, 25, 31), "\xC8" + std::string(29, '\xCD') + "\xBC");
  EXPECT_TRUE(pc.AllAttr(9, 26, 9, 54, kHighlight));
  EXPECT_TRUE(pc.AllAttr(10, 25, 13, 55, kItem));
  EXPECT_EQ(pc.Attr(9, 25), kItem);
  EXPECT_EQ(pc.Attr(9, 55), kItem);
  // The menu's shadow, seen at its left and bottom edges.
  EXPECT_TRUE(pc.AllAttr(6, 23, 14, 24, 0));
  EXPECT_TRUE(pc.AllAttr(14, 25, 14, 53, 0));
  EXPECT_EQ(pc.Attr(14, 54), kPanel);
  EXPECT_EQ(pc.Attr(5, 23), kPanel);
  // Title line and hint.
  EXPECT_EQ(pc.Text(18, 14, 55), "LABLOX - Mailing Label Maker    (c) 2026 LABLOX authors");
  EXPECT_TRUE(pc.AllAttr(18, 14, 18, 68, kPanel));
  EXPECT_EQ(pc.Text(23, 31, 17), "Press F10 to Quit");
  EXPECT_TRUE(pc.AllAttr(23, 31, 23, 47, Attribute(14, 6)));
  EXPECT_FALSE(pc.machine.screen().CursorShown());
}

TEST(LabelSizeMenu, MonochromeDisplayUsesTheMonochromeScheme) {
  HeadlessPc pc(PcSetup{.monochrome = true, .command_tail = ""});
  pc.Run();
  EXPECT_EQ(pc.program.s.ColourScreen, ColourScreenSetting::kMonochrome);
  EXPECT_EQ(pc.program.s.EgaColours, EgaColoursSetting::kMonochrome);
  EXPECT_EQ(pc.machine.screen().GetPalette(), kDefaultPalette);
  EXPECT_TRUE(pc.AllAttr(5, 25, 7, 55, kMonoHeading));
  EXPECT_TRUE(pc.AllAttr(23, 31, 23, 47, Attribute(14, 0)));
  // The frame of 112 around the panel covers the shadow; the panel lies on top.
  EXPECT_TRUE(pc.AllAttr(2, 9, 2, 73, 112));
  EXPECT_TRUE(pc.AllAttr(4, 9, 20, 10, 112));
  EXPECT_TRUE(pc.AllAttr(3, 72, 20, 73, 112));
  EXPECT_TRUE(pc.AllAttr(20, 9, 20, 73, 112));
  EXPECT_TRUE(pc.AllAttr(3, 11, 4, 71, kPanel));
}

TEST(StartUp, OnlyAColourDisplayIsClearedBeforeThePrinterMessage) {
  for (bool mono : {false, true}) {
    HeadlessPc pc(PcSetup{.monochrome = mono, .command_tail = ""});
    pc.machine.screen().Write(1, 1, Cell{'X', 7});  // what the display showed before
    char shown = 0;
    pc.backend.OnFrame([&](const Screen& s) {
      if (pc.printer.bytes().empty()) shown = static_cast<char>(s.At(1, 1).ch);
    });
    pc.Run();
    EXPECT_EQ(shown, mono ? 'X' : ' ') << "mono " << mono;
    // After ESC O the screen is cleared in both, in the colours of the message.
    EXPECT_EQ(pc.Text(1, 1, 1), " ");
    EXPECT_EQ(pc.Attr(1, 1), Attribute(31, mono ? 0 : 6));
  }
}

struct Choice {
  std::vector<Key> keys;
  int label_size;
  int form_length;
  const char* title;
};

TEST(MenuLoop, ChoicesSetTheLabelJobAndLeadToTheAddresseeForm) {
  const Choice choices[] = {
      {{kEnter}, 1, 16, "Printing 4 X 2 mailing label w/ return address"},
      {{kDown, kEnter}, 2, 12, "Printing 4 X 1.5 Mailing label w/ return address"},
      {{kDown, kDown, kEnter}, 3, 16, "Printing 2- 3.5 X 1 mailing labels / return address"},
      {{kEnd, kUp, kEnter}, 3, 16, "Printing 2- 3.5 X 1 mailing labels / return address"},
      {{kUp, kHome, kDown, kEnter}, 2, 12, "Printing 4 X 1.5 Mailing label w/ return address"},
  };
  for (const Choice& c : choices) {
    HeadlessPc pc;
    pc.Keys(c.keys);
    EXPECT_EQ(pc.Run(), std::nullopt);
    EXPECT_EQ(pc.program.s.LabelSize, c.label_size);
    EXPECT_EQ(pc.program.s.FormLength, c.form_length);
    EXPECT_EQ(pc.program.s.PrintJobTitle, c.title);
    // Through the printer set-up to the addressee form.
    EXPECT_EQ(pc.Text(5, 21, 37), "Please complete Addressee information");
  }
}

TEST(MenuLoop, ProgramInformationWipesBackAndKeepsTheLabelJob) {
  HeadlessPc pc;
  // Size 2, Esc out of the form, item 4; two keys turn and close its pages.
  pc.Keys({kDown, kEnter, kEsc, kUp, kEnter, Key::Char(' '), Key::Char(' ')});
  EXPECT_EQ(pc.Run(), std::nullopt);
  EXPECT_EQ(pc.program.s.MenuChoice, 1);  // the new menu starts on item 1
  EXPECT_EQ(pc.program.s.LabelSize, 2);
  EXPECT_EQ(pc.program.s.FormLength, 12);
  EXPECT_EQ(pc.program.s.PrintJobTitle, "Printing 4 X 1.5 Mailing label w/ return address");
  // After the wipe, row 19 was blank, so the new menu's row 3 is blank too.
  EXPECT_EQ(pc.Text(3, 11, 61), std::string(61, ' '));
  EXPECT_TRUE(pc.AllAttr(3, 11, 4, 71, kPanel));
}

TEST(ReturnToMenu, WipesSeventeenStepsEachOneAFrame) {
  HeadlessPc pc;
  pc.Keys({kUp, kEnter, Key::Char(' '), Key::Char(' ')});
  // Where the last line of the second information page stands, frame by frame, while
  // item 4 runs.
  std::vector<int> rows;
  pc.backend.OnFrame([&](const Screen& s) {
    if (pc.program.s.MenuChoice != 4) return;
    int row = 0;
    for (int r = 3; r <= 19; ++r) {
      std::string text;
      for (int c = 16; c < 30; ++c) text += static_cast<char>(s.At(r, c).ch);
      if (text == "After the Menu") row = r;
    }
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  });
  pc.Run();
  // Not there on the first page; from row 18 up one row per step to row 3, then gone.
  std::vector<int> expected{0};
  for (int row = 18; row >= 3; --row) expected.push_back(row);
  expected.push_back(0);
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(pc.AllAttr(3, 11, 4, 71, kPanel));
}

TEST(ReturnToMenu, DropsKeysTypedAheadOfTheWipe) {
  HeadlessPc pc;
  // Up, Enter opens item 4 and a space turns its page; the space that closes it comes with
  // a Down, which the wipe drops, so the Enter that follows chooses item 1 on the new menu.
  pc.Keys({kUp, kEnter, Key::Char(' ')});
  pc.KeyAt(Key::Char(' '), 1.0).KeyAt(kDown, 1.0).KeyAt(kEnter, 2.0);
  pc.Run();
  EXPECT_EQ(pc.program.s.LabelSize, 1);
}

TEST(LabelSizeMenu, EscShowsTheMessageForHalfASecondThenTheCredits) {
  HeadlessPc pc;
  pc.Keys({kDown, kEsc});
  pc.KeyAt(kEnter, 30.0);  // ends the credits' key wait
  double shown_at = -1;
  double gone_at = -1;
  bool message_colours = false;
  bool item_2_highlighted = false;
  pc.backend.OnFrame([&](const Screen& s) {
    std::string row;
    for (int c = 27; c < 52; ++c) row += static_cast<char>(s.At(23, c).ch);
    if (shown_at < 0 && row == "   Escape was pressed    ") {
      shown_at = pc.backend.Now();
      message_colours = pc.AllAttr(23, 27, 23, 51, kItem);
      item_2_highlighted = pc.AllAttr(10, 26, 10, 54, kHighlight);
    } else if (shown_at >= 0 && gone_at < 0 && row != "   Escape was pressed    ") {
      gone_at = pc.backend.Now();
    }
  });
  EXPECT_EQ(pc.Run(), 0);
  ASSERT_GE(shown_at, 0);
  EXPECT_TRUE(message_colours);
  EXPECT_TRUE(item_2_highlighted);
  // The credits clear the hint line once the half second is over and the panel has slid
  // out at the pace of its 61 tones (the first 60 started by then, and a frame's turn
  // come).
  const double slide = 60 * 0.125 / kTicksPerSecond;
  EXPECT_GE(gone_at - shown_at, 0.5 + slide - 1e-9);
  EXPECT_LE(gone_at - shown_at, 0.5 + slide + 1.0 / 60);
}

TEST(MenuLoop, HelpContextIsAddressEntryOnEveryPass) {
  HeadlessPc pc;
  pc.program.s.HelpContext = HelpTopic::kContinuePrompts;
  pc.Keys({kEnter});
  pc.Run();
  EXPECT_EQ(pc.program.s.HelpContext, HelpTopic::kAddressEntry);
}

TEST(MenuLoop, UnboundFunctionKeysAreOrdinaryInputOnTheMenu) {
  HeadlessPc pc;
  pc.Keys({F(1), Key::Extended(scan::kF11), kDown, kEnter});
  EXPECT_EQ(pc.Run(), std::nullopt);
  EXPECT_EQ(pc.program.s.LabelSize, 2);
}

}  // namespace
}  // namespace lablox::test
