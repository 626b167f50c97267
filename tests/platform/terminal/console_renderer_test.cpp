// The Linux console: colours by its own registers, blink shown by the program, its own
// cursor sizes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/steps.h"
#include "platform/terminal/colour.h"
#include "platform/terminal/renderer.h"
#include "support/vterm_view.h"

namespace lablox {
namespace {

using test::VtermView;

constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The palette registers a frame loads (ESC ] P n rrggbb), and the frame without them for a
// terminal emulator that does not know them.
struct Split {
  std::map<int, Rgb> registers;
  std::string rest;
};

Split SplitRegisters(std::string_view frame) {
  Split split;
  for (std::size_t i = 0; i < frame.size();) {
    if (frame.substr(i, 3) == "\x1b]P" && i + 10 <= frame.size()) {
      auto hex = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(std::string(frame.substr(at, 2)), nullptr, 16));
      };
      int reg = std::stoi(std::string(frame.substr(i + 3, 1)), nullptr, 16);
      split.registers[reg] = Rgb{hex(i + 4), hex(i + 6), hex(i + 8)};
      i += 10;
    } else {
      split.rest += frame[i++];
    }
  }
  return split;
}

class ConsoleRendererTest : public ::testing::Test {
 protected:
  ConsoleRendererTest() {
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        int n = (row - 1) * kCols + (col - 1);
        screen.At(row, col) = Cell{static_cast<std::uint8_t>('A' + n % 26),
                                   static_cast<std::uint8_t>((n * 7 + row) % 256)};
      }
    }
  }

  Steps steps;
  Screen screen{steps};
  Renderer renderer{ColourMode::k16, true};
  VtermView vt{kRows, kCols};
};

TEST_F(ConsoleRendererTest, ColoursByRegisterLoadedFromThePalette) {
  Split first = SplitRegisters(renderer.Frame(screen, kRows, kCols));
  ASSERT_EQ(first.registers.size(), 16u);
  for (int d = 0; d < 16; ++d) {
    EXPECT_EQ(first.registers[kDosToAnsi[d & 7] + (d & 8)], SixBitToRgb(screen.GetPalette()[d]))
        << "DOS colour " << d;
  }
  EXPECT_EQ(first.rest.find("\x1b]"), std::string::npos);
  vt.Write(first.rest);
  int mismatches = 0;
  for (int row = 1; row <= kRows && mismatches < 5; ++row) {
    for (int col = 1; col <= kCols && mismatches < 5; ++col) {
      std::uint8_t attr = screen.At(row, col).attr;
      VTermScreenCell got = vt.Cell(row, col);
      bool ok = VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg) &&
                got.fg.indexed.idx == kDosToAnsi[attr & 7] &&
                (got.attrs.bold != 0) == ((attr & 8) != 0) &&
                got.bg.indexed.idx == kDosToAnsi[(attr >> 4) & 7] && got.attrs.blink == 0 &&
                vt.Char(row, col) == Cp437ToUnicode(screen.At(row, col).ch);
      if (!ok)
        ADD_FAILURE() << "cell " << row << "," << col << " attr " << int{attr}
                      << (++mismatches, "");
    }
  }

  // A palette change loads one register and repaints nothing.
  screen.SetPaletteEntry(1, 9);
  Split changed = SplitRegisters(renderer.Frame(screen, kRows, kCols));
  EXPECT_EQ(changed.registers, (std::map<int, Rgb>{{4, SixBitToRgb(9)}}));
  EXPECT_EQ(changed.rest, "");
  EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "");

  // After the terminal lost everything, every register again.
  renderer.Invalidate();
  EXPECT_EQ(SplitRegisters(renderer.Frame(screen, kRows, kCols)).registers.size(), 16u);
}

TEST_F(ConsoleRendererTest, BlinkingTextIsHiddenInTheOtherHalfOfThePeriod) {
  screen.Clear();
  screen.Locate(5, 10);
  screen.Colour(14 + 16, 1);  // yellow blinking on blue
  screen.Print("Blink", false);
  screen.Colour(15, 1);
  screen.Print("Still", false);
  screen.ShowCursor(false);
  vt.Write(SplitRegisters(renderer.Frame(screen, kRows, kCols)).rest);
  EXPECT_TRUE(renderer.Blinking());
  EXPECT_EQ(vt.Text(5, 10, 10), U"BlinkStill");

  renderer.SetBlinkShown(false);
  std::string hidden = renderer.Frame(screen, kRows, kCols);
  vt.Write(hidden);
  EXPECT_EQ(vt.Text(5, 10, 10), U"     Still");
  EXPECT_EQ(vt.Cell(5, 10).bg.indexed.idx, 4);  // the background stays
  for (int param : {5, 25}) {
    EXPECT_EQ(hidden.find("\x1b[" + std::to_string(param) + "m"), std::string::npos);
  }

  renderer.SetBlinkShown(true);
  vt.Write(renderer.Frame(screen, kRows, kCols));
  EXPECT_EQ(vt.Text(5, 10, 10), U"BlinkStill");

  // Nothing blinking: no frames are needed for it.
  screen.Colour(7, 0);
  screen.Clear();
  renderer.Frame(screen, kRows, kCols);
  EXPECT_FALSE(renderer.Blinking());
}

TEST_F(ConsoleRendererTest, CursorSizesAreTheConsolesOwn) {
  screen.Locate(3, 4);
  screen.SetCursorShape(6, 7);
  std::string frame = renderer.Frame(screen, kRows, kCols);
  EXPECT_NE(frame.find("\x1b[?2c"), std::string::npos);
  EXPECT_EQ(frame.find(" q"), std::string::npos);
  screen.SetCursorShape(0, 7);
  EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "\x1b[?6c");
  EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "");
}

}  // namespace
}  // namespace lablox
