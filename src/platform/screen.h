#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "platform/steps.h"

namespace lablox {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One cell of text memory: a code-page-437 character and its attribute byte
// (foreground in bits 0-3, background in bits 4-6, blink in bit 7).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  constexpr bool operator==(const Cell&) const = default;
};

// The attribute of foreground fg (0-31, 16 and up blinking) on background bg (0-15, only
// the low three bits count).
constexpr std::uint8_t Attribute(int fg, int bg) {
  return static_cast<std::uint8_t>(((bg & 7) << 4) | (fg & 15) | (fg >= 16 ? 128 : 0));
}

using Palette = std::array<std::uint8_t, 16>;
inline constexpr Palette kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

struct CursorShape {
  int start = 6;  // first and last scan line of the cursor
  int end = 7;
  constexpr bool operator==(const CursorShape&) const = default;
};

// The 80 x 25 text screen of the PC: cells, cursor, current colours and palette. Each
// public operation is one step. Raw cell access (At) is for routines that run their own
// step around it.
class Screen {
 public:
  explicit Screen(Steps& steps, bool has_palette = true);

  // Current colours. Selecting only a foreground or only a background keeps the other half.
  void Colour(int fg, int bg);
  void Foreground(int fg);
  void Background(int bg);
  std::uint8_t CurrentAttribute() const { return attr_; }

  // Prints at the cursor in the current colours, wrapping after column 80. A line break
  // moves to column 1 of the next row; below row 24 the rows 1-24 scroll up.
  void Print(std::string_view text, bool line_break = false);

  // Row and column from 1. A place outside the screen leaves the cursor where it was.
  void Locate(int row, int col);
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  void ShowCursor(bool shown);
  bool CursorShown() const { return cursor_shown_; }
  void SetCursorShape(int start, int end);
  CursorShape GetCursorShape() const { return shape_; }

  // Blanks the whole screen in the current colours; the cursor goes to row 1, column 1.
  void Clear();

  // Scrolls the rectangle (1-based, inclusive) up or down by count lines, filling the
  // opened lines with blanks in attr. A count of 0, or of the height or more, blanks it.
  void ScrollUp(int top, int left, int bottom, int right, int count, std::uint8_t attr);
  void ScrollDown(int top, int left, int bottom, int right, int count, std::uint8_t attr);

  Cell Read(int row, int col) const { return cells_[Index(row, col)]; }
  void Write(int row, int col, Cell cell);

  // Raw access, no step of its own.
  Cell& At(int row, int col) {
    ++generation_;
    return cells_[Index(row, col)];
  }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }

  // Palette of 16 six-bit display colours. Without palette registers changes are skipped.
  void SetPaletteEntry(int entry, int colour);
  void RestoreDefaultPalette();
  const Palette& GetPalette() const { return palette_; }
  bool HasPalette() const { return has_palette_; }

  // Grows whenever anything that can be seen changes; the renderer compares it.
  std::uint64_t Generation() const { return generation_; }

  Steps& steps() { return steps_; }

 private:
  // A cell outside the screen is a fault of the caller's, caught in debug builds.
  static int Index(int row, int col) {
    assert(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
    return (row - 1) * kCols + (col - 1);
  }
  void Put(std::uint8_t ch);
  void NewLine();

  Steps& steps_;
  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool cursor_shown_ = true;
  CursorShape shape_{};
  std::uint8_t attr_ = 7;
  Palette palette_ = kDefaultPalette;
  bool has_palette_;
  std::uint64_t generation_ = 0;
};

}  // namespace lablox
