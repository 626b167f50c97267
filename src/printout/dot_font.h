#pragma once

#include <array>
#include <cstdint>

namespace lablox {

// The printer's character matrix: 9 pins high, 6 columns of the cell wide. Pins 1 to 7
// carry capitals and ascenders, 8 and 9 the descenders, as on a 9-pin Epson.
inline constexpr int kDotRows = 9;
inline constexpr int kDotColumns = 6;
// A super- or subscript character: its seven rows of capitals in six (two neighbouring
// rows printing as one), then the two of the descenders; half of them printed by each of
// the two passes of the script modes.
inline constexpr int kScriptRows = 8;

template <int Rows>
struct DotMatrix {
  // One byte a row, top first; bit 5 is the leftmost column, bit 0 the rightmost.
  std::array<std::uint8_t, Rows> rows{};
  bool Dot(int row, int column) const { return rows[row] >> (kDotColumns - 1 - column) & 1; }
};
using DotGlyph = DotMatrix<kDotRows>;
using ScriptGlyph = DotMatrix<kScriptRows>;

// The characters of the national sets (ESC R) that code page 437 lacks follow its 256,
// in this order: the currency sign, the diaeresis, O with stroke, o with stroke.
inline constexpr std::array<char32_t, 4> kExtraCharacters = {U'\u00A4', U'\u00A8', U'\u00D8',
                                                             U'\u00F8'};
inline constexpr int kFontCharacters = 256 + static_cast<int>(kExtraCharacters.size());

// The glyph of a code-page-437 character (or one of the extra ones), from the misc-fixed
// 6x10 font (public domain). Codes past the font print as a blank.
const DotGlyph& DotFontGlyph(std::uint16_t code);
// The same glyph squeezed for super- and subscript.
const ScriptGlyph& ScriptFontGlyph(std::uint16_t code);

}  // namespace lablox
