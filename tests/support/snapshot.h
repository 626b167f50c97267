#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace lablox::test {

// Everything of the screen a user or the program can see: cells, cursor, colours, palette.
struct Snapshot {
  std::array<Cell, kRows * kCols> cells{};
  int cursor_row = 0;
  int cursor_col = 0;
  bool shown = false;
  std::uint8_t attr = 0;
  Palette palette{};

  static Snapshot Of(const Screen& screen) {
    Snapshot s;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) s.cells[(r - 1) * kCols + (c - 1)] = screen.At(r, c);
    }
    s.cursor_row = screen.CursorRow();
    s.cursor_col = screen.CursorCol();
    s.shown = screen.CursorShown();
    s.attr = screen.CurrentAttribute();
    s.palette = screen.GetPalette();
    return s;
  }

  const Cell& At(int row, int col) const { return cells[(row - 1) * kCols + (col - 1)]; }
  std::string Text(int row, int col, int len) const {
    std::string text;
    for (int c = col; c < col + len; ++c) text += static_cast<char>(At(row, c).ch);
    return text;
  }

  // The cells (row, column) where the two screens differ.
  std::vector<std::pair<int, int>> Differences(const Snapshot& other) const {
    std::vector<std::pair<int, int>> cells_differing;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        if (!(At(r, c) == other.At(r, c))) cells_differing.emplace_back(r, c);
      }
    }
    return cells_differing;
  }
};

}  // namespace lablox::test
