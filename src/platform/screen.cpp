#include "platform/screen.h"

#include <algorithm>

namespace lablox {

Screen::Screen(Steps& steps, bool has_palette) : steps_(steps), has_palette_(has_palette) {}

void Screen::Colour(int fg, int bg) {
  steps_.Run([&] { attr_ = Attribute(fg, bg); });
}

void Screen::Foreground(int fg) {
  steps_.Run([&] { attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | Attribute(fg, 0)); });
}

void Screen::Background(int bg) {
  steps_.Run([&] { attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((bg & 7) << 4)); });
}

void Screen::Put(std::uint8_t ch) {
  cells_[Index(row_, col_)] = Cell{ch, attr_};
  if (++col_ > kCols) NewLine();
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ < kRows - 1) {
    ++row_;
  } else {
    // The text lines 1-24 scroll; row 25 stays as it is.
    std::copy(cells_.begin() + kCols, cells_.begin() + (kRows - 1) * kCols, cells_.begin());
    std::fill(cells_.begin() + (kRows - 2) * kCols, cells_.begin() + (kRows - 1) * kCols,
              Cell{' ', attr_});
    row_ = kRows - 1;
  }
}

void Screen::Print(std::string_view text, bool line_break) {
  steps_.Run([&] {
    for (char c : text) Put(static_cast<std::uint8_t>(c));
    if (line_break) NewLine();
    ++generation_;
  });
}

void Screen::Locate(int row, int col) {
  steps_.Run([&] {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return;
    row_ = row;
    col_ = col;
    ++generation_;
  });
}

void Screen::ShowCursor(bool shown) {
  steps_.Run([&] {
    cursor_shown_ = shown;
    ++generation_;
  });
}

void Screen::SetCursorShape(int start, int end) {
  steps_.Run([&] {
    shape_ = CursorShape{start, end};
    ++generation_;
  });
}

void Screen::Clear() {
  steps_.Run([&] {
    cells_.fill(Cell{' ', attr_});
    row_ = 1;
    col_ = 1;
    ++generation_;
  });
}

void Screen::ScrollUp(int top, int left, int bottom, int right, int count, std::uint8_t attr) {
  steps_.Run([&] {
    const int height = bottom - top + 1;
    if (count <= 0 || count > height) count = height;
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        cells_[Index(r, c)] = r + count <= bottom ? cells_[Index(r + count, c)] : Cell{' ', attr};
      }
    }
    ++generation_;
  });
}

void Screen::ScrollDown(int top, int left, int bottom, int right, int count, std::uint8_t attr) {
  steps_.Run([&] {
    const int height = bottom - top + 1;
    if (count <= 0 || count > height) count = height;
    for (int r = bottom; r >= top; --r) {
      for (int c = left; c <= right; ++c) {
        cells_[Index(r, c)] = r - count >= top ? cells_[Index(r - count, c)] : Cell{' ', attr};
      }
    }
    ++generation_;
  });
}

void Screen::Write(int row, int col, Cell cell) {
  steps_.Run([&] {
    cells_[Index(row, col)] = cell;
    ++generation_;
  });
}

void Screen::SetPaletteEntry(int entry, int colour) {
  steps_.Run([&] {
    if (!has_palette_ || entry < 0 || entry > 15) return;
    palette_[entry] = static_cast<std::uint8_t>(colour & 63);
    ++generation_;
  });
}

void Screen::RestoreDefaultPalette() {
  steps_.Run([&] {
    if (!has_palette_) return;
    palette_ = kDefaultPalette;
    ++generation_;
  });
}

}  // namespace lablox
