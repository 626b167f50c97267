#pragma once

#include "platform/printout/dot_font.h"
#include "platform/printout/escp_printer.h"

namespace lablox {

// Where the pins strike for one character, in inches from the glyph's top left corner.
inline constexpr double kPinPitch = 1.0 / 72;     // the 9 pins of the head
inline constexpr double kDotDiameter = 1.0 / 72;  // a pin's dot on a fabric ribbon
inline constexpr double kEmphasisShift = 1.0 / 120;
inline constexpr double kDoubleStrikeShift = 1.0 / kDotsPerInchY;

// Calls dot(x, y) for the centre of every dot of the glyph: the matrix spread over the
// cell, squeezed to two thirds in the upper or lower part of the line for super- and
// subscript, with the emphasized copy to the right and the double-strike pass below.
template <typename Dot>
void ForEachDot(const PrintedGlyph& g, Dot&& dot) {
  const DotGlyph& glyph = DotFontGlyph(g.code);
  const double column_pitch = static_cast<double>(g.width) / kDotsPerInchX / kDotColumns;
  const bool small = g.script != Script::kNormal;
  const double row_pitch = small ? kPinPitch * 2 / 3 : kPinPitch;
  const double top = g.script == Script::kSub ? kPinPitch * kDotRows / 3 : 0;
  for (int row = 0; row < kDotRows; ++row) {
    for (int column = 0; column < kDotColumns; ++column) {
      if (!glyph.Dot(row, column)) continue;
      const double x = (column + 0.5) * column_pitch;
      const double y = top + (row + 0.5) * row_pitch;
      dot(x, y);
      if (g.emphasized) dot(x + kEmphasisShift, y);
      if (g.double_strike) {
        dot(x, y + kDoubleStrikeShift);
        if (g.emphasized) dot(x + kEmphasisShift, y + kDoubleStrikeShift);
      }
    }
  }
}

}  // namespace lablox
