#pragma once

#include "printout/escp_printer.h"

namespace lablox {

// Each different printed glyph (code, cell width, script, emphasis, double strike, double
// width, underline, italics, character or bit-image column, its fine offset) as one number,
// for a font that draws each once and places it wherever it is printed.
inline unsigned long GlyphIndex(const PrintedGlyph& g) {
  return g.code | static_cast<unsigned long>(g.width) << 9 |
         static_cast<unsigned long>(g.script) << 17 |
         static_cast<unsigned long>(g.emphasized) << 19 |
         static_cast<unsigned long>(g.double_strike) << 20 |
         static_cast<unsigned long>(g.double_width) << 21 |
         static_cast<unsigned long>(g.underline) << 22 |
         static_cast<unsigned long>(g.italic) << 23 | static_cast<unsigned long>(g.mark) << 24 |
         static_cast<unsigned long>(g.fine_x) << 25;
}

inline PrintedGlyph GlyphOfIndex(unsigned long index) {
  PrintedGlyph g;
  g.code = static_cast<std::uint16_t>(index & 0x1FF);
  g.width = static_cast<int>(index >> 9 & 0xFF);
  g.script = static_cast<Script>(index >> 17 & 3);
  g.emphasized = index >> 19 & 1;
  g.double_strike = index >> 20 & 1;
  g.double_width = index >> 21 & 1;
  g.underline = index >> 22 & 1;
  g.italic = index >> 23 & 1;
  g.mark = static_cast<Mark>(index >> 24 & 1);
  g.fine_x = static_cast<std::uint8_t>(index >> 25 & 3);
  return g;
}

}  // namespace lablox
