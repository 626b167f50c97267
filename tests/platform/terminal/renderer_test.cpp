#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/steps.h"
#include "platform/terminal/colour.h"
#include "support/vterm_view.h"

namespace lablox {
namespace {

using test::VtermView;

// Cells printed by a frame: the printable characters outside escape sequences.
int PrintedCells(std::string_view bytes) {
  int printed = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b) {
      i += 2;
      if (bytes[i - 1] == '[') {
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
        ++i;
      }
      continue;
    }
    if (b >= 0x20) ++printed;  // CR and LF move the cursor
    i += b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
  }
  return printed;
}

// Every parameter of every SGR sequence in the bytes.
std::vector<int> SgrParameters(std::string_view bytes) {
  std::vector<int> params;
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
    if (end == bytes.size() || bytes[end] != 'm') continue;
    std::string_view list = bytes.substr(at + 2, end - at - 2);
    int value = 0;
    for (char c : list) {
      if (c == ';') {
        params.push_back(value);
        value = 0;
      } else {
        value = value * 10 + (c - '0');
      }
    }
    params.push_back(value);
  }
  return params;
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    // Every character code and a spread of attributes, blinking ones included.
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        int n = (row - 1) * kCols + (col - 1);
        screen.At(row, col) = Cell{static_cast<std::uint8_t>(n % 256),
                                   static_cast<std::uint8_t>((n * 7 + row) % 256)};
      }
    }
  }

  Rgb Fg(int row, int col) const {
    return SixBitToRgb(screen.GetPalette()[screen.At(row, col).attr & 15]);
  }
  Rgb Bg(int row, int col) const {
    return SixBitToRgb(screen.GetPalette()[(screen.At(row, col).attr >> 4) & 7]);
  }

  // Checks every cell of the terminal against the screen.
  void ExpectShows(const VtermView& vt, ColourMode mode) const {
    int mismatches = 0;
    for (int row = 1; row <= kRows && mismatches < 5; ++row) {
      for (int col = 1; col <= kCols && mismatches < 5; ++col) {
        const Cell& want = screen.At(row, col);
        VTermScreenCell got = vt.Cell(row, col);
        char32_t ch = vt.Char(row, col);
        Rgb fg = Fg(row, col);
        Rgb bg = Bg(row, col);
        // A blank shows no foreground and need not blink, but under the cursor, which is
        // drawn in its cell's foreground.
        const bool blank = (ch == U' ' || ch == U'\u00A0') &&
                           !(vt.CursorVisible() && vt.CursorRow() == row && vt.CursorCol() == col);
        const bool blinks = got.attrs.blink != 0;
        bool ok = ch == Cp437ToUnicode(want.ch) &&
                  (blank ? !blinks || want.attr >= 128 : blinks == (want.attr >= 128));
        if (blank) {
          got.fg = got.bg;
          fg = bg;
        }
        switch (mode) {
          case ColourMode::kTrue:
            ok = ok && VTERM_COLOR_IS_RGB(&got.fg) && VTERM_COLOR_IS_RGB(&got.bg) &&
                 Rgb{got.fg.rgb.red, got.fg.rgb.green, got.fg.rgb.blue} == fg &&
                 Rgb{got.bg.rgb.red, got.bg.rgb.green, got.bg.rgb.blue} == bg;
            break;
          case ColourMode::k256:
            ok = ok && VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg) &&
                 got.fg.indexed.idx == Nearest256(fg) && got.bg.indexed.idx == Nearest256(bg);
            break;
          case ColourMode::k16:
            ok = ok && VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg) &&
                 got.fg.indexed.idx == Nearest16(fg) && got.bg.indexed.idx == Nearest16(bg);
            break;
          case ColourMode::kMono:
            ADD_FAILURE() << "use ExpectShowsMono";
            return;
        }
        if (!ok) {
          ++mismatches;
          ADD_FAILURE() << "cell " << row << "," << col << " code " << int{want.ch} << " attr "
                        << int{want.attr} << ": got U+" << std::hex << static_cast<unsigned>(ch);
        }
      }
    }
  }

  Steps steps;
  Screen screen{steps};
};

TEST_F(RendererTest, FirstFrameShowsEveryCellInEachColourMode) {
  for (ColourMode mode : {ColourMode::kTrue, ColourMode::k256, ColourMode::k16}) {
    SCOPED_TRACE(static_cast<int>(mode));
    VtermView vt(kRows, kCols);
    Renderer renderer(mode);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    ExpectShows(vt, mode);
  }
}

TEST_F(RendererTest, BoxCharactersArriveAsTheirCodePoints) {
  screen.At(1, 1) = Cell{0xC9, 0x1F};
  screen.At(1, 2) = Cell{0xCD, 0x1F};
  screen.At(1, 3) = Cell{0xBB, 0x1F};
  Renderer renderer(ColourMode::kTrue);
  std::string frame = renderer.Frame(screen, kRows, kCols);
  EXPECT_NE(frame.find("\u2554\u2550\u2557"), std::string::npos);
  VtermView vt(kRows, kCols);
  vt.Write(frame);
  EXPECT_EQ(vt.Text(1, 1, 3), U"\u2554\u2550\u2557");
}

TEST_F(RendererTest, LaterFramesSendOnlyChangedCells) {
  Renderer renderer(ColourMode::kTrue);
  VtermView vt(kRows, kCols);
  std::string first = renderer.Frame(screen, kRows, kCols);
  vt.Write(first);
  EXPECT_EQ(PrintedCells(first), kRows * kCols);

  screen.At(3, 10) = Cell{'A', screen.At(3, 10).attr};  // new character
  screen.At(3, 11) = Cell{screen.At(3, 11).ch, 0x1E};   // new colours
  screen.At(25, 80) = Cell{'Z', 0x8C};                  // last cell, blinking
  screen.At(12, 1) = Cell{0xDB, 0x4F};
  std::string second = renderer.Frame(screen, kRows, kCols);
  vt.Write(second);
  EXPECT_EQ(PrintedCells(second), 4);
  EXPECT_LT(second.size(), first.size() / 50);
  ExpectShows(vt, ColourMode::kTrue);

  // Cells side by side need no cursor move between them.
  EXPECT_EQ(second.find("\x1b[3;11H"), std::string::npos);

  EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "");
}

TEST_F(RendererTest, PaletteChangeRepaintsTheCellsOfThatEntryOnly) {
  Renderer renderer(ColourMode::kTrue);
  VtermView vt(kRows, kCols);
  vt.Write(renderer.Frame(screen, kRows, kCols));

  int using_entry = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      std::uint8_t attr = screen.At(row, col).attr;
      const char32_t ch = Cp437ToUnicode(screen.At(row, col).ch);
      const bool under_cursor = row == screen.CursorRow() && col == screen.CursorCol();
      const bool blank = (ch == U' ' || ch == U'\u00A0') && !under_cursor;
      // A blank's foreground does not show, so its change needs nothing.
      if (((attr & 15) == 1 && !blank) || ((attr >> 4) & 7) == 1) ++using_entry;
    }
  }
  ASSERT_GT(using_entry, 0);
  screen.SetPaletteEntry(1, 38);  // blue becomes orange
  std::string frame = renderer.Frame(screen, kRows, kCols);
  // The cells of that entry, and short runs of unchanged cells between two of them where
  // printing them again is cheaper than moving over them (at most three a run).
  EXPECT_GE(PrintedCells(frame), using_entry);
  EXPECT_LE(PrintedCells(frame), using_entry * 4);
  vt.Write(frame);
  ExpectShows(vt, ColourMode::kTrue);
}

TEST_F(RendererTest, ABlankIsSentForItsBackgroundNotItsForeground) {
  for (ColourMode mode : {ColourMode::kTrue, ColourMode::k16}) {
    Renderer renderer(mode);
    VtermView vt(kRows, kCols);
    for (int col = 3; col <= 6; ++col) screen.At(4, col) = Cell{' ', 0x21};
    screen.At(4, 4) = Cell{' ', 0x11};
    screen.Locate(4, 6);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    screen.At(4, 3) = Cell{'X', 0xA1};  // a blinking letter: the pen blinks after it
    screen.At(4, 4) = Cell{' ', 0xA1};
    vt.Write(renderer.Frame(screen, kRows, kCols));
    ASSERT_NE(vt.Cell(4, 4).attrs.blink, 0u);
    // A new foreground on a blank, or blink on a steady one, changes nothing one sees...
    screen.At(4, 5) = Cell{' ', 0xAE};
    EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "");
    // ... but a new background does, and an end of blink (some terminals show blink as a
    // bright background), and under the cursor, which is drawn in its cell's foreground,
    // so does the foreground.
    screen.At(4, 4) = Cell{' ', 0x21};
    screen.At(4, 5) = Cell{' ', 0x3E};
    screen.At(4, 6) = Cell{' ', 0x2E};
    const std::string frame = renderer.Frame(screen, kRows, kCols);
    EXPECT_EQ(PrintedCells(frame), 3);
    vt.Write(frame);
    ExpectShows(vt, mode);  // the cursor's cell in its own foreground too
    EXPECT_EQ(vt.Cell(4, 4).attrs.blink, 0u);
    for (int col = 3; col <= 6; ++col) screen.At(4, col) = Cell{' ', 0x21};
  }
}

TEST_F(RendererTest, TheCursorTakesTheShortestWay) {
  // One cell changes at a time, far from the last one or near it; the bytes that get the
  // cursor there are the shortest that do, and the terminal shows the screen exactly.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) screen.At(row, col) = Cell{'.', 0x1F};
  }
  screen.ShowCursor(false);
  const struct {
    int from_row, from_col, row, col;
    const char* move;  // the bytes before the changed cell's character
  } cases[] = {
      {5, 10, 5, 10, ""},            // where the last cell left it
      {5, 10, 5, 12, ".."},          // a short gap in the same colours is printed
      {5, 10, 5, 14, "\x1b[4C"},     // a longer one is jumped
      {5, 10, 6, 10, "\n"},          // down by line feed, column kept
      {5, 10, 7, 11, "\n\n\x1b[C"},  // ... then along the row
      {5, 10, 5, 1, "\r"},           // to the start of the row
      {5, 10, 5, 3, "\x1b[7D"},      // back by CUB where that is shorter
      {5, 40, 5, 2, "\r\x1b[C"},     // than CR and on
      {5, 10, 5, 8, "\x1b[2D"},      // a little back
      {20, 40, 2, 40, "\x1b[18A"},   // up, column kept
      {20, 40, 1, 1, "\x1b[H"},      // home
      {20, 40, 9, 1, "\x1b[9H"},    {20, 40, 3, 70, "\x1b[3;70H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    Renderer renderer(ColourMode::k16);
    VtermView vt(kRows, kCols);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    // A change just left of the start leaves the cursor there.
    screen.At(c.from_row, c.from_col - 1) = Cell{'a', 0x1F};
    vt.Write(renderer.Frame(screen, kRows, kCols));
    screen.At(c.row, c.col) = Cell{'Z', 0x1F};
    const std::string frame = renderer.Frame(screen, kRows, kCols);
    vt.Write(frame);
    EXPECT_EQ(frame, std::string(c.move) + "Z");
    ExpectShows(vt, ColourMode::k16);
    screen.At(c.row, c.col) = Cell{'.', 0x1F};
    screen.At(c.from_row, c.from_col - 1) = Cell{'.', 0x1F};
  }
}

TEST_F(RendererTest, CursorPlacedShownAndShaped) {
  Renderer renderer(ColourMode::kTrue);
  VtermView vt(kRows, kCols);
  screen.Locate(10, 20);
  vt.Write(renderer.Frame(screen, kRows, kCols));
  EXPECT_EQ(vt.CursorRow(), 10);
  EXPECT_EQ(vt.CursorCol(), 20);
  EXPECT_TRUE(vt.CursorVisible());
  EXPECT_EQ(vt.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);  // scan lines 6-7
  EXPECT_TRUE(vt.CursorBlinks());

  // A move alone is a cursor position and nothing else.
  screen.Locate(25, 80);
  std::string moved = renderer.Frame(screen, kRows, kCols);
  EXPECT_EQ(moved, "\x1b[25;80H");
  vt.Write(moved);
  EXPECT_EQ(vt.CursorRow(), 25);
  EXPECT_EQ(vt.CursorCol(), 80);

  const struct {
    int start, end, shape;
  } shapes[] = {
      {0, 7, VTERM_PROP_CURSORSHAPE_BLOCK},       {4, 7, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {12, 13, VTERM_PROP_CURSORSHAPE_UNDERLINE}, {0, 13, VTERM_PROP_CURSORSHAPE_BLOCK},
      {6, 13, VTERM_PROP_CURSORSHAPE_BLOCK},      {7, 0, VTERM_PROP_CURSORSHAPE_BLOCK},
      {6, 7, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  for (const auto& s : shapes) {
    screen.SetCursorShape(s.start, s.end);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    EXPECT_EQ(vt.CursorShape(), s.shape) << s.start << "-" << s.end;
  }

  screen.ShowCursor(false);
  std::string hidden = renderer.Frame(screen, kRows, kCols);
  EXPECT_EQ(hidden, "\x1b[?25l");
  vt.Write(hidden);
  EXPECT_FALSE(vt.CursorVisible());
  EXPECT_EQ(renderer.Frame(screen, kRows, kCols), "");

  screen.ShowCursor(true);
  vt.Write(renderer.Frame(screen, kRows, kCols));
  EXPECT_TRUE(vt.CursorVisible());
}

TEST_F(RendererTest, InvalidateRepaintsATerminalThatLostEverything) {
  Renderer renderer(ColourMode::k256);
  screen.Locate(5, 5);
  renderer.Frame(screen, kRows, kCols);
  renderer.Invalidate();
  VtermView fresh(kRows, kCols);
  fresh.Write("\x1b[?25l\x1b[2 qjunk");
  fresh.Write(renderer.Frame(screen, kRows, kCols));
  ExpectShows(fresh, ColourMode::k256);
  EXPECT_TRUE(fresh.CursorVisible());
  EXPECT_EQ(fresh.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_EQ(fresh.CursorRow(), 5);
}

TEST_F(RendererTest, LargerTerminalShowsTheScreenTopLeftAndClearsTheRest) {
  VtermView vt(30, 100);
  for (int row = 1; row <= 30; ++row)
    vt.Write("\x1b[" + std::to_string(row) + ";1H" + std::string(100, '#'));
  Renderer renderer(ColourMode::kTrue);
  vt.Write(renderer.Frame(screen, 30, 100));
  ExpectShows(vt, ColourMode::kTrue);
  for (int row = 1; row <= 30; ++row) {
    for (int col = row <= kRows ? kCols + 1 : 1; col <= 100; ++col) {
      ASSERT_EQ(vt.Char(row, col), U' ') << row << "," << col;
    }
  }
}

TEST_F(RendererTest, TooSmallTerminalShowsNoticeUntilLargeEnough) {
  const struct {
    int rows, cols, lines;
  } sizes[] = {{24, 80, 1}, {25, 79, 1}, {10, 40, 2}, {3, 20, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
    Renderer renderer(ColourMode::kTrue);
    VtermView vt(kRows, kCols);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    std::string notice = renderer.Frame(screen, size.rows, size.cols);
    vt.Write(notice);
    EXPECT_FALSE(vt.CursorVisible());

    // The notice's words, in order, centred in the small window, nothing else shown.
    std::u32string shown;
    int lines = 0;
    for (int row = 1; row <= kRows; ++row) {
      int first = 0, last = 0;
      for (int col = 1; col <= kCols; ++col) {
        if (vt.Char(row, col) != U' ') {
          if (!first) first = col;
          last = col;
        }
      }
      if (!first) continue;
      ++lines;
      EXPECT_LE(row, size.rows);
      EXPECT_LE(last, size.cols);
      EXPECT_LE(std::abs((first - 1) - (size.cols - last)), 1) << "row " << row;
      if (!shown.empty()) shown += U' ';
      shown += vt.Text(row, first, last - first + 1);
    }
    EXPECT_EQ(lines, size.lines);
    std::u32string notice_text;
    for (char c : Renderer::kNotice) notice_text.push_back(static_cast<char32_t>(c));
    EXPECT_EQ(shown, notice_text);

    // Changes meanwhile are not shown, and the notice is not sent again.
    screen.At(1, 1) = Cell{'!', 0x4E};
    EXPECT_EQ(renderer.Frame(screen, size.rows, size.cols), "");

    vt.Write(renderer.Frame(screen, kRows, kCols));
    ExpectShows(vt, ColourMode::kTrue);
    EXPECT_TRUE(vt.CursorVisible());
  }
}

TEST_F(RendererTest, MonochromeUsesBoldAndReverseOnly) {
  const struct {
    std::uint8_t attr;
    bool bold, reverse, blink;
    bool hidden;
  } cases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false},
      {0x70, false, true, false, false},  {0x87, false, false, true, false},
      {0x01, false, false, false, false}, {0x7F, true, false, false, false},
      {0x00, false, false, false, true},  {0x77, false, false, false, true},
      {0xF0, false, true, true, false},
  };
  int col = 1;
  for (const auto& c : cases) screen.At(1, col++) = Cell{'M', c.attr};
  Renderer renderer(ColourMode::kMono);
  std::string frame = renderer.Frame(screen, kRows, kCols);
  for (int param : SgrParameters(frame)) {
    EXPECT_TRUE(param == 0 || param == 1 || param == 5 || param == 7 || param == 22 ||
                param == 25 || param == 27)
        << "SGR " << param;
  }
  VtermView vt(kRows, kCols);
  vt.Write(frame);
  col = 1;
  for (const auto& c : cases) {
    VTermScreenCell cell = vt.Cell(1, col);
    SCOPED_TRACE(int{c.attr});
    EXPECT_EQ(cell.attrs.bold != 0, c.bold);
    EXPECT_EQ(cell.attrs.reverse != 0, c.reverse);
    EXPECT_EQ(cell.attrs.blink != 0, c.blink);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    EXPECT_EQ(vt.Char(1, col), c.hidden ? U' ' : U'M');
    ++col;
  }
}

TEST_F(RendererTest, RunsOfBlanksAreErasedInTheirBackground) {
  // Row 5 of a screen of dots turns to blanks in another background; where the terminal
  // erases in colour, a run long enough is erased rather than printed.
  const struct {
    const char* what;
    bool erase_in_colour;
    int cols, from, to;
    const char* erase;  // the erase expected, or "" for none
  } cases[] = {
      {"a run in the row", true, 80, 10, 40, "\x1b[31X"},
      {"a run to the row end", true, 80, 30, 80, "\x1b[K"},
      {"to the end of ours on a wider terminal", true, 100, 30, 80, "\x1b[51X"},
      {"a short run", true, 80, 10, 15, ""},
      {"a terminal that erases in its own colours", false, 80, 10, 40, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) screen.At(row, col) = Cell{'.', 0x1F};
    }
    screen.Locate(1, 1);
    Renderer renderer(ColourMode::kTrue, false, TerminalEdits{c.erase_in_colour});
    VtermView vt(kRows, c.cols);
    vt.Write(renderer.Frame(screen, kRows, c.cols));
    for (int col = c.from; col <= c.to; ++col) screen.At(5, col) = Cell{' ', 0x4E};
    const std::string frame = renderer.Frame(screen, kRows, c.cols);
    vt.Write(frame);
    const bool erased =
        frame.find('X') != std::string::npos || frame.find("\x1b[K") != std::string::npos;
    EXPECT_EQ(erased, *c.erase != '\0') << testing::PrintToString(frame);
    if (*c.erase) {
      EXPECT_NE(frame.find(c.erase), std::string::npos) << testing::PrintToString(frame);
    }
    if (c.cols == kCols) ExpectShows(vt, ColourMode::kTrue);
    for (int col = c.from; col <= c.to; ++col) {
      const VTermScreenCell cell = vt.Cell(5, col);
      ASSERT_EQ(vt.Char(5, col), U' ') << col;
      ASSERT_EQ((Rgb{cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue}), Bg(5, col)) << col;
    }
    // Beyond our 80 columns the terminal keeps its own background.
    for (int col = kCols + 1; col <= c.cols; ++col) {
      const VTermScreenCell beyond = vt.Cell(5, col);
      ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&beyond.bg)) << col;
    }
    // The erased cells are known to show as blanks: nothing is sent for them again.
    EXPECT_EQ(renderer.Frame(screen, kRows, c.cols), "");
  }
}

TEST_F(RendererTest, AnErasedCellUnderTheCursorIsSentExactly) {
  // The cursor shows in its cell's foreground, which an erase leaves to the terminal.
  for (int col = 1; col <= kCols; ++col) screen.At(5, col) = Cell{'.', 0x1F};
  screen.Locate(1, 1);
  Renderer renderer(ColourMode::kTrue, false, TerminalEdits{true});
  VtermView vt(kRows, kCols);
  vt.Write(renderer.Frame(screen, kRows, kCols));
  // The pen has the blanks' foreground when it erases them.
  screen.At(5, 9) = Cell{'x', 0x4E};
  for (int col = 10; col <= 60; ++col) screen.At(5, col) = Cell{' ', 0x4E};
  vt.Write(renderer.Frame(screen, kRows, kCols));
  screen.Locate(5, 30);
  const std::string frame = renderer.Frame(screen, kRows, kCols);
  EXPECT_EQ(PrintedCells(frame), 1) << testing::PrintToString(frame);
  vt.Write(frame);
  const VTermScreenCell cell = vt.Cell(5, 30);
  EXPECT_EQ((Rgb{cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue}), Fg(5, 30));
  ExpectShows(vt, ColourMode::kTrue);
}

TEST_F(RendererTest, CellsGoColourByColourWhenThatIsShorter) {
  // Rows of two colours taking turns cell by cell: along the rows that is a colour change
  // a cell; colour by colour it is one change for each colour.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) screen.At(row, col) = Cell{'.', 0x1F};
  }
  screen.ShowCursor(false);
  for (ColourMode mode : {ColourMode::kTrue, ColourMode::k16}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Renderer renderer(mode);
    VtermView vt(kRows, kCols);
    vt.Write(renderer.Frame(screen, kRows, kCols));
    for (int row = 3; row <= 6; ++row) {
      for (int col = 1; col <= kCols; col += 2) {
        screen.At(row, col) = Cell{'a', 0x2E};
        screen.At(row, col + 1) = Cell{'b', 0x4E};
      }
    }
    const std::string frame = renderer.Frame(screen, kRows, kCols);
    vt.Write(frame);
    ExpectShows(vt, mode);
    EXPECT_LE(std::count(frame.begin(), frame.end(), 'm'), 2) << testing::PrintToString(frame);
  }
}

TEST_F(RendererTest, ChangingFramesAlwaysShowTheScreenExactly) {
  // Many frames of random changes (letters, runs of blanks, the cursor here and there),
  // each read back through the terminal, in the colour modes, erasing or not.
  for (ColourMode mode : {ColourMode::kTrue, ColourMode::k16}) {
    for (bool erase : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (erase ? " erasing" : ""));
      std::mt19937 random(7);
      const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
      };
      Renderer renderer(mode, false, TerminalEdits{erase});
      VtermView vt(kRows, kCols);
      for (int frame = 0; frame < 150 && !HasFailure(); ++frame) {
        for (int change = pick(0, 6); change > 0; --change) {
          const int row = pick(1, kRows);
          const int from = pick(1, kCols);
          const int to = std::min(kCols, from + pick(0, 40));
          const auto attr = static_cast<std::uint8_t>(pick(0, 255));
          const bool blanks = pick(0, 1) == 1;
          for (int col = from; col <= to; ++col) {
            screen.At(row, col) =
                Cell{blanks ? std::uint8_t{' '} : static_cast<std::uint8_t>(pick(0, 255)), attr};
          }
        }
        screen.Locate(pick(1, kRows), pick(1, kCols));
        screen.ShowCursor(pick(0, 3) != 0);
        vt.Write(renderer.Frame(screen, kRows, kCols));
        ExpectShows(vt, mode);
      }
    }
  }
}

}  // namespace
}  // namespace lablox
