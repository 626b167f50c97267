#pragma once

#include <cstdint>

#include "platform/printout/dot_font.h"
#include "platform/printout/escp_printer.h"

namespace lablox {

// Where the pins strike for one character, in inches from the glyph's top left corner.
inline constexpr double kPinPitch = 1.0 / 72;     // the 9 pins of the head
inline constexpr double kDotDiameter = 1.0 / 72;  // a pin's dot on a fabric ribbon
inline constexpr double kEmphasisShift = 1.0 / 120;
inline constexpr double kDoubleWidthShift = 1.0 / 120;  // one dot column
inline constexpr double kDoubleStrikeShift = 1.0 / kDotsPerInchY;
// Super- and subscript take the upper and the lower half of the line: pins 1 to 4, or
// 6 to 9.
inline constexpr int kSubscriptFirstPin = 5;

// Calls dot(x, y) for the centre of every dot of the glyph: the matrix spread over the
// cell, with the emphasized copy to the right and the double-strike pass below. Double
// width spreads the columns over the doubled cell and, as the printer does, strikes each
// dot again one dot column to the right, which fills the strokes. Super- and
// subscript print their squeezed matrix in two passes, as the printer does: the first
// strikes every other row on four pins, the second, 1/216 inch lower, the rows between.
template <typename Dot>
void ForEachDot(const PrintedGlyph& g, Dot&& dot) {
  const double column_pitch = static_cast<double>(g.width) / kDotsPerInchX / kDotColumns;
  auto row_of_dots = [&](std::uint8_t row, double y) {
    for (int column = 0; column < kDotColumns; ++column) {
      if (!(row >> (kDotColumns - 1 - column) & 1)) continue;
      const double x = (column + 0.5) * column_pitch;
      dot(x, y);
      if (g.emphasized) dot(x + kEmphasisShift, y);
      if (g.double_width) dot(x + kDoubleWidthShift, y);
    }
  };
  if (g.script == Script::kNormal) {
    const DotGlyph& glyph = DotFontGlyph(g.code);
    for (int pin = 0; pin < kDotRows; ++pin) {
      const double y = (pin + 0.5) * kPinPitch;
      row_of_dots(glyph.rows[pin], y);
      if (g.double_strike) row_of_dots(glyph.rows[pin], y + kDoubleStrikeShift);
    }
    return;
  }
  // The script modes are double strike already: ESC G adds no third pass.
  const ScriptGlyph& glyph = ScriptFontGlyph(g.code);
  const int first_pin = g.script == Script::kSub ? kSubscriptFirstPin : 0;
  for (int row = 0; row < kScriptRows; ++row) {
    const double y = (first_pin + row / 2 + 0.5) * kPinPitch + (row % 2) * kDoubleStrikeShift;
    row_of_dots(glyph.rows[row], y);
  }
}

}  // namespace lablox
