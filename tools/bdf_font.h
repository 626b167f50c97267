#pragma once

// Reads a 6x10 BDF font (as pcf2bdf writes misc-fixed 6x10) into whole character cells:
// ten rows a glyph, the top row first, eight above the baseline and two below.
#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <sstream>
#include <string>

namespace lablox {

inline constexpr int kBdfCellWidth = 6;
inline constexpr int kBdfCellHeight = 10;
inline constexpr int kBdfAscent = 8;  // rows above the baseline

// One byte a row; bit 5 is the leftmost column.
using BdfCell = std::array<std::uint8_t, kBdfCellHeight>;

// The cells by Unicode code point.
inline std::map<long, BdfCell> ReadBdfCells(std::istream& in) {
  std::map<long, BdfCell> glyphs;
  std::string line;
  long encoding = -1;
  int w = 0, h = 0, xo = 0, yo = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "ENCODING") {
      words >> encoding;
    } else if (key == "BBX") {
      words >> w >> h >> xo >> yo;
    } else if (key == "BITMAP") {
      BdfCell cell{};
      const int top = kBdfAscent - (yo + h);
      for (int i = 0; i < h && std::getline(in, line); ++i) {
        const unsigned long bits = std::stoul(line, nullptr, 16);
        const int bit_count = static_cast<int>(line.size()) * 4;
        const int row = top + i;
        if (row < 0 || row >= kBdfCellHeight) continue;
        for (int j = 0; j < w; ++j) {
          const int column = xo + j;
          if (column < 0 || column >= kBdfCellWidth) continue;
          if (bits >> (bit_count - 1 - j) & 1) {
            cell[static_cast<std::size_t>(row)] |=
                static_cast<std::uint8_t>(1u << (kBdfCellWidth - 1 - column));
          }
        }
      }
      if (encoding >= 0) glyphs[encoding] = cell;
    }
  }
  return glyphs;
}

}  // namespace lablox
