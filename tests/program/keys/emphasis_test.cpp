#include "program/printing/emphasis.h"

#include <gtest/gtest.h>

#include <string>

#include "program/keys/emphasis_keys.h"
#include "program/keys/function_keys.h"
#include "support/esc_bytes.h"
#include "support/headless_pc.h"
#include "support/printing_pc.h"

namespace lablox::test {
namespace {

// ESC and the bytes after it.
std::string TextAt(const Screen& screen, int row, int col, int len) {
  std::string text;
  for (int c = col; c < col + len; ++c) text += static_cast<char>(screen.At(row, c).ch);
  return text;
}

bool AllAttr(const Screen& screen, int row, int col, int len, std::uint8_t attr) {
  for (int c = col; c < col + len; ++c) {
    if (screen.At(row, c).attr != attr) return false;
  }
  return true;
}

TEST(SendEmphasisCodes, DoubleStrikeFirstThenBold) {
  struct Case {
    bool double_strike, bold;
    std::string bytes;
  };
  for (const Case& c :
       {Case{true, false, Esc("G") + Esc("F")}, Case{true, true, Esc("G") + Esc("E")},
        Case{false, false, Esc("H") + Esc("F")}, Case{false, true, Esc("H") + Esc("E")}}) {
    PrintingPc pc;
    pc.s.DoubleStrikeOn = c.double_strike;
    pc.s.BoldOn = c.bold;
    SendEmphasisCodes(pc.program);
    EXPECT_EQ(pc.printer.taken(), c.bytes);
    EXPECT_EQ(pc.s.PrinterColumn, 4);
  }
}

TEST(EmphasisToggles, SendTheCodeAndShowTheField) {
  PrintingPc pc;
  Screen& screen = pc.machine.screen();
  pc.s.TextFg = 0;
  pc.s.TextBg = 7;
  screen.Colour(0, 7);
  screen.Locate(10, 62);
  screen.ShowCursor(true);

  ToggleBold(pc.program);
  EXPECT_TRUE(pc.s.BoldOn);
  EXPECT_EQ(TextAt(screen, 23, 63, 9), "Bold  On ");
  ToggleBold(pc.program);
  EXPECT_FALSE(pc.s.BoldOn);
  EXPECT_EQ(TextAt(screen, 23, 63, 9), "Bold  Off");
  EXPECT_TRUE(AllAttr(screen, 23, 63, 9, Attribute(7, 6)));

  ToggleDoubleStrike(pc.program);  // on at start: now off
  EXPECT_FALSE(pc.s.DoubleStrikeOn);
  EXPECT_EQ(TextAt(screen, 24, 63, 9), "2Strk Off");
  ToggleDoubleStrike(pc.program);
  EXPECT_EQ(TextAt(screen, 24, 63, 9), "2Strk On ");
  EXPECT_TRUE(AllAttr(screen, 24, 63, 9, Attribute(7, 6)));

  EXPECT_EQ(pc.printer.taken(), Esc("E") + Esc("F") + Esc("H") + Esc("G"));
  // The screen that was interrupted gets its colours and its cursor back.
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(0, 7));
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorCol(), 62);
  EXPECT_TRUE(screen.CursorShown());
}

TEST(EmphasisToggles, TheFieldsKeepTheirColoursInTheMonochromeScheme) {
  HeadlessPc pc(PcSetup{.monochrome = true, .command_tail = ""});
  pc.Run();  // up to the menu, in the monochrome scheme
  ASSERT_EQ(pc.program.s.ColourScreen, ColourScreenSetting::kMonochrome);
  ToggleBold(pc.program);
  ToggleDoubleStrike(pc.program);
  EXPECT_TRUE(pc.AllAttr(23, 63, 23, 71, Attribute(7, 6)));
  EXPECT_TRUE(pc.AllAttr(24, 63, 24, 71, Attribute(7, 6)));
}

TEST(EmphasisToggles, ARefusedCodeStillFlipsTheSettingAndTheNextLabelSendsIt) {
  PrintingPc pc;
  pc.printer.Refuse(1);
  ToggleBold(pc.program);
  EXPECT_TRUE(pc.s.BoldOn);
  EXPECT_EQ(TextAt(pc.machine.screen(), 23, 63, 9), "Bold  On ");
  EXPECT_EQ(pc.printer.taken(), "");
  SendEmphasisCodes(pc.program);
  EXPECT_EQ(pc.printer.taken(), Esc("G") + Esc("E"));
}

TEST(EmphasisToggles, FortyPressesOfF6FillOnePrinterLine) {
  PrintingPc pc;
  ArmFunctionKey(pc.program, 6, &ToggleBold);
  for (int i = 0; i < 40; ++i) pc.backend.AddKey(Key::Extended(64));
  pc.backend.AddKey(Key::Char('x'));
  EXPECT_EQ(pc.machine.ReadKey(), Key::Char('x'));  // the F6 presses never reach it
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += Esc("E") + Esc("F");
  EXPECT_EQ(pc.printer.taken(), expected + "\r\n");
  EXPECT_EQ(pc.s.PrinterColumn, 0);
  EXPECT_FALSE(pc.s.BoldOn);
}

}  // namespace
}  // namespace lablox::test
