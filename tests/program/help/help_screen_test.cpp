// F1: the help page of the current stage over the saved screen.
#include "program/help/help_screen.h"

#include <gtest/gtest.h>

#include "program/keys/function_keys.h"
#include "support/headless_pc.h"
#include "support/session_keys.h"
#include "support/snapshot.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

constexpr std::uint8_t kHelpText = 0x71;      // 1 on 7
constexpr std::uint8_t kMonoHelpText = 0x70;  // 0 on 7
constexpr std::uint8_t kHint = 0x74;          // 4 on 7

const char* const kPages[3][6] = {
    {"If you are not going to use all of the input lines,",
     "skip the top line or two and use consecutive input",
     "lines for a better looking label. The cursor keys",
     "will move you from line to line for editing or a",
     "carriage return takes you to the next input field.",
     "       ESCape will restart the program."},
    {"PLEASE make sure your printer is turned on and",
     "the labels are lined up properly in the printer.",
     "The Esc key will terminate printing between labels.",
     "Any delay will be because of your printer buffer.",
     "A test run is advisable before doing any sizeable",
     "quantity. F8 forwards the label position 1 line."},
    {"", "If you want to print more labels for this address,",
     "  but want to make some changes, answer with an",
     "     [E] for edit instead of [Y]es or [N]o.", "", ""},
};

// The menu with F1 armed, as the addressee form leaves it for the rest of the run.
void ArmHelp(HeadlessPc& pc) {
  ArmFunctionKey(pc.program, 1, &HelpKeyHandler);
}

// Whether a frame shows the help: its hint in place of the menu's.
bool HelpShowing(const Screen& s) {
  std::string hint;
  for (int c = 31; c < 48; ++c) hint += static_cast<char>(s.At(23, c).ch);
  return hint == "   Press a key   ";
}

// The page as it is shown, with the help waiting for its key: each line at column 17 of
// rows 6 to 16, and nothing else in the panel.
void ExpectPage(const HeadlessPc& pc, int context, bool mono) {
  const std::uint8_t text_attr = mono ? kMonoHelpText : kHelpText;
  for (int line = 0; line < 6; ++line) {
    const int row = 6 + 2 * line;
    std::string want = kPages[context - 1][line];
    EXPECT_EQ(pc.program.s.HelpLines[static_cast<std::size_t>(line) + 1], want);
    want.resize(55, ' ');
    EXPECT_EQ(pc.Text(row, 17, 55), want) << "row " << row;
    const std::size_t len = std::string(kPages[context - 1][line]).size();
    if (len > 0) {
      EXPECT_TRUE(pc.AllAttr(row, 17, row, 16 + static_cast<int>(len), text_attr));
    }
  }
  for (int row = 3; row <= 19; ++row) {
    if (row < 6 || row > 16 || row % 2 == 1) {
      EXPECT_EQ(pc.Text(row, 11, 61), std::string(61, ' ')) << "row " << row;
    }
    EXPECT_TRUE(pc.AllAttr(row, 11, row, 16, 112));
  }
  EXPECT_EQ(pc.Text(23, 31, 17), "   Press a key   ");
  EXPECT_TRUE(pc.AllAttr(23, 31, 23, 47, kHint));
  EXPECT_FALSE(pc.machine.screen().CursorShown());
}

TEST(HelpKeyHandler, ShowsThePageOfEachHelpContext) {
  for (int context = 1; context <= 3; ++context) {
    for (bool mono : {false, true}) {
      SCOPED_TRACE("context " + std::to_string(context) + (mono ? " mono" : " colour"));
      HeadlessPc pc(Display(mono));
      pc.Run();
      pc.program.s.HelpContext = static_cast<HelpTopic>(context - 1);
      // No key comes: the run stops with the page up.
      EXPECT_THROW(HelpKeyHandler(pc.program), ScriptEnded);
      ExpectPage(pc, context, mono);
    }
  }
}

TEST(HelpKeyHandler, F1PutsTheScreenBackCellForCellWithColoursZeroOnSix) {
  for (bool with_status : {false, true}) {
    SCOPED_TRACE(with_status ? "with a status field" : "plain menu");
    HeadlessPc before;
    HeadlessPc pc;
    ArmHelp(pc);
    if (with_status) {
      before.Keys({F(5)});
      pc.Keys({F(5)});
    }
    before.Run();
    bool shown = false;
    pc.backend.OnFrame([&](const Screen& s) { shown |= HelpShowing(s); });
    pc.Keys({F(1), kEnter});
    pc.Run();
    EXPECT_TRUE(shown);
    const Snapshot menu = Snapshot::Of(before.machine.screen());
    const Snapshot after = Snapshot::Of(pc.machine.screen());
    EXPECT_TRUE(after.Differences(menu).empty());
    EXPECT_EQ(after.cursor_row, menu.cursor_row);
    EXPECT_EQ(after.cursor_col, menu.cursor_col);
    EXPECT_EQ(after.shown, menu.shown);
    EXPECT_EQ(after.attr, Attribute(0, 6));  // not the menu's 8 on 7
    EXPECT_EQ(pc.program.s.HelpLines[1], kPages[0][0]);
  }
}

TEST(HelpKeyHandler, PutsAShownCursorBackOnItsCell) {
  HeadlessPc pc;
  pc.Run();
  ArmHelp(pc);
  pc.machine.screen().Locate(11, 42);
  pc.machine.screen().ShowCursor(true);
  pc.KeyAt(F(1), pc.backend.Now()).KeyAt(Key::Char('x'), pc.backend.Now() + 1);
  pc.machine.WaitSeconds(2);
  EXPECT_EQ(pc.machine.screen().CursorRow(), 11);
  EXPECT_EQ(pc.machine.screen().CursorCol(), 42);
  EXPECT_TRUE(pc.machine.screen().CursorShown());
  EXPECT_FALSE(pc.machine.KeyWaiting());  // the closing key was dropped
}

TEST(HelpKeyHandler, TheClosingKeyAndKeysTypedWithItAreDropped) {
  // Esc closes the help; the Down that came with it is dropped as well, so the menu
  // neither quits nor moves, and the Enter after them chooses item 1.
  HeadlessPc pc;
  ArmHelp(pc);
  pc.Keys({F(1)});
  pc.KeyAt(kEsc, 1.0).KeyAt(kDown, 1.0).KeyAt(kEnter, 2.0);
  EXPECT_EQ(pc.Run(), std::nullopt);
  EXPECT_EQ(pc.program.s.LabelSize, 1);
}

TEST(HelpKeyHandler, F3InsideTheHelpDrawsOverItAndTheHelpWaitsOn) {
  HeadlessPc before;
  before.Run();
  HeadlessPc pc;
  ArmHelp(pc);
  bool drawn_over_help = false;
  pc.backend.OnFrame([&](const Screen& s) {
    std::string field;
    for (int c = 10; c < 20; ++c) field += static_cast<char>(s.At(23, c).ch);
    if (field == "Monochrome" && HelpShowing(s) && s.At(6, 17).ch == 'I') drawn_over_help = true;
  });
  pc.Keys({F(1), F(3), kEnter});
  pc.Run();
  EXPECT_TRUE(drawn_over_help);
  // The help closed at Enter, and the screen from before F1 is back, status line too;
  // the scheme and its palette stay changed.
  EXPECT_TRUE(
      Snapshot::Of(pc.machine.screen()).Differences(Snapshot::Of(before.machine.screen())).empty());
  EXPECT_EQ(pc.program.s.ColourScreen, ColourScreenSetting::kMonochrome);
  EXPECT_EQ(pc.machine.screen().GetPalette()[14], 15);
}

TEST(HelpKeyHandler, F1InsideTheHelpOpensItOnceMoreAfterwards) {
  HeadlessPc pc;
  ArmHelp(pc);
  int openings = 0;
  pc.backend.OnFrame([&, showing = false](const Screen& s) mutable {
    if (HelpShowing(s) && !showing) ++openings;
    showing = HelpShowing(s);
  });
  pc.Keys({F(1), F(1), F(1), kEnter, kEnter});
  pc.Run();
  EXPECT_EQ(openings, 2);
  EXPECT_FALSE(HelpShowing(pc.machine.screen()));
}

TEST(HelpKeyHandler, F10InsideTheHelpEndsTheProgram) {
  HeadlessPc pc;
  ArmHelp(pc);
  pc.Keys({F(1), F(10)});
  pc.KeyAt(kEnter, 30.0);
  EXPECT_EQ(pc.Run(), 0);
}

// Whole sessions with F1 at one stage: the page follows HelpContext as the stages set it.
TEST(HelpKeyHandler, EachStageShowsItsPage) {
  using Press = PressingPrinter::Press;
  const Key kF1 = F(1);
  const Key x = Key::Char('x');  // closes the help
  struct Case {
    const char* where;
    Script keys;
    int page;
    std::vector<Press> during_first_label_end = {};
  } cases[] = {
      {"the form on the first pass", Script{kDown, kEnter, kF1, x}, 1},
      {"the quantity prompt", SmallLabelForm() + kF1 + x, 2},
      {"the alignment prompt", SmallLabelForm() + T("1") + kEnter + kF1 + x, 2},
      {"the continue prompts", SmallLabelForm() + PrintLabels(1) + kF1 + x, 3},
      {"the form after Esc at the quantity", SmallLabelForm() + kEsc + kF1 + x, 2},
      {"the form after Esc between labels",
       SmallLabelForm() + PrintLabels(2),
       2,
       {{kEsc, 0}, {kF1, 10}, {x, 11}}},
      {"the form to edit", SmallLabelForm() + PrintLabels(1) + Key::Char('E') + kF1 + x, 3},
      {"the form for another address",
       SmallLabelForm() + PrintLabels(1) + Key::Char('n') + Key::Char('y') + kF1 + x, 3},
      {"the quantity for more labels", SmallLabelForm() + PrintLabels(1) + Key::Char('Y') + kF1 + x,
       3},
      {"the next menu, F1 now live", SmallLabelForm() + PrintLabels(1) + kEsc + kF1 + x, 1},
  };
  TempFolder folder("help");
  folder.Write("RETADDRS.TXT", "Sender\r\nStreet\r\nTown\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    HeadlessPc pc(InFolder(folder.path()));
    pc.Keys(c.keys);
    pc.printer.PressWhileWriting("\r\n\x0C\r\n", c.during_first_label_end);
    std::optional<Snapshot> page;
    pc.backend.OnFrame([&](const Screen& s) {
      if (!page && HelpShowing(s)) page = Snapshot::Of(s);
    });
    pc.Run();
    ASSERT_TRUE(page);
    for (int line = 0; line < 6; ++line) {
      std::string want = kPages[c.page - 1][line];
      want.resize(55, ' ');
      EXPECT_EQ(page->Text(6 + 2 * line, 17, 55), want) << "line " << line + 1;
    }
    EXPECT_FALSE(HelpShowing(pc.machine.screen()));  // closed by the x
  }
}

}  // namespace
}  // namespace lablox::test
