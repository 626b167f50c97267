#pragma once

#include <cstdint>

#include "printout/dot_font.h"
#include "printout/escp_printer.h"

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
// The underline goes one row below pin 9, under the descenders: the FX prints it on a
// pass of its own after moving the paper on a row (FX series user's manual, vol. 1,
// Underlining). Its dots are 1/120 inch apart, so the line is whole.
inline constexpr int kUnderlinePin = kDotRows;
inline constexpr double kUnderlinePitch = 1.0 / 120;
// Italics lean to the right: the top pin a third of a dot column for each pin above the
// baseline (pin 7), so a capital's top is two columns right of its foot.
inline constexpr int kItalicBaselinePin = 6;
inline constexpr double kItalicLean = 1.0 / 3;
// A bit-image column's dots: their left edge where the head was, one pin apart.
inline constexpr int kColumnPins = 9;
inline constexpr double kFineUnit = 1.0 / 720;

// Calls dot(x, y) for the centre of every dot of the glyph: the matrix spread over the
// cell, with the emphasized copy to the right and the double-strike pass below. Double
// width spreads the columns over the doubled cell and, as the printer does, strikes each
// dot again one dot column to the right, which fills the strokes. Super- and
// subscript print their squeezed matrix in two passes, as the printer does: the first
// strikes every other row on four pins, the second, 1/216 inch lower, the rows between.
// A bit-image column strikes its pins; an underlined character adds the row below it,
// an italic one leans.
template <typename Dot>
void ForEachDot(const PrintedGlyph& g, Dot&& dot) {
  if (g.mark == Mark::kColumn) {
    const double x = g.fine_x * kFineUnit + kDotDiameter / 2;
    for (int pin = 0; pin < kColumnPins; ++pin) {
      if (g.code >> (kColumnPins - 1 - pin) & 1) dot(x, (pin + 0.5) * kPinPitch);
    }
    return;
  }
  const double column_pitch = static_cast<double>(g.width) / kDotsPerInchX / kDotColumns;
  if (g.underline) {
    const double width = static_cast<double>(g.width) / kDotsPerInchX;
    for (double x = kUnderlinePitch / 2; x < width; x += kUnderlinePitch) {
      dot(x, (kUnderlinePin + 0.5) * kPinPitch);
    }
  }
  auto row_of_dots = [&](std::uint8_t row, double y) {
    const double lean =
        g.italic ? (kItalicBaselinePin + 0.5 - y / kPinPitch) * kItalicLean * column_pitch : 0;
    for (int column = 0; column < kDotColumns; ++column) {
      if (!(row >> (kDotColumns - 1 - column) & 1)) continue;
      const double x = (column + 0.5) * column_pitch + lean;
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

// The box that holds every dot's ink, in inches from the glyph's top left corner.
struct InkBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};
inline InkBox InkBoxOf(const PrintedGlyph& g) {
  const double r = kDotDiameter / 2;
  if (g.mark == Mark::kColumn)
    return {0, -r, 2 * r + 2 * kFineUnit, kPinPitch * kColumnPins + 2 * r};
  const double column_pitch = static_cast<double>(g.width) / kDotsPerInchX / kDotColumns;
  const double lean = g.italic ? (kItalicBaselinePin + 1) * kItalicLean * column_pitch : 0;
  return {-r - lean, -r,
          static_cast<double>(g.width) / kDotsPerInchX + kEmphasisShift + 2 * r + 2 * lean,
          kPinPitch * (kUnderlinePin + 1) + kDoubleStrikeShift + 2 * r};
}

}  // namespace lablox
