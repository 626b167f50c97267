#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "printout/escp_printer.h"

namespace lablox {

// One line of a printed page as a reader copies it: the characters the head struck at one
// height, left to right, with a space for each empty cell between two of them.
struct PrintedLine {
  std::vector<std::size_t> glyphs;  // into the page's glyphs, left to right
  std::u32string text;              // Unicode, from code page 437
};

// The character a glyph prints, as text: nothing for a bit-image column.
char32_t UnicodeOf(const PrintedGlyph& g);

// The lines of a page from top to bottom.
std::vector<PrintedLine> PrintedLines(const PrintedPage& page);

}  // namespace lablox
