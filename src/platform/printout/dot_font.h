#pragma once

#include <array>
#include <cstdint>

namespace lablox {

// The printer's character matrix: 9 pins high, 6 columns of the cell wide. Pins 1 to 7
// carry capitals and ascenders, 8 and 9 the descenders, as on a 9-pin Epson.
inline constexpr int kDotRows = 9;
inline constexpr int kDotColumns = 6;

struct DotGlyph {
  // One byte a pin, top first; bit 5 is the leftmost column, bit 0 the rightmost.
  std::array<std::uint8_t, kDotRows> rows{};
  bool Dot(int row, int column) const { return rows[row] >> (kDotColumns - 1 - column) & 1; }
};

// The glyph of a code-page-437 character, from the misc-fixed 6x10 font (public domain).
const DotGlyph& DotFontGlyph(std::uint8_t code);

}  // namespace lablox
