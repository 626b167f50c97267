#include "printout/printed_lines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/cp437.h"
#include "printout/dot_font.h"

namespace lablox {

char32_t UnicodeOf(const PrintedGlyph& g) {
  if (g.mark == Mark::kColumn) return 0;
  if (g.code < 256) return Cp437ToUnicode(static_cast<std::uint8_t>(g.code));
  const std::size_t extra = g.code - 256u;
  return extra < kExtraCharacters.size() ? kExtraCharacters[extra] : U'?';
}

std::vector<PrintedLine> PrintedLines(const PrintedPage& page) {
  const std::vector<PrintedGlyph>& glyphs = page.glyphs;
  std::vector<std::size_t> order(glyphs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Characters struck in one place keep the order they came in (an accent after its
  // letter, say). Most pages come top to bottom and left to right already.
  const auto before = [&](std::size_t a, std::size_t b) {
    return glyphs[a].y != glyphs[b].y ? glyphs[a].y < glyphs[b].y : glyphs[a].x < glyphs[b].x;
  };
  if (!std::is_sorted(order.begin(), order.end(), before)) {
    std::stable_sort(order.begin(), order.end(), before);
  }
  std::vector<PrintedLine> lines;
  lines.reserve(16);
  for (std::size_t i : order) {
    const PrintedGlyph& g = glyphs[i];
    if (lines.empty() || glyphs[lines.back().glyphs.back()].y != g.y) {
      lines.emplace_back();
      lines.back().glyphs.reserve(40);
      lines.back().text.reserve(40);
    } else {
      // The cells left empty since the last character, counted in its width.
      const PrintedGlyph& last = glyphs[lines.back().glyphs.back()];
      const int gap = g.x - (last.x + last.width);
      if (gap > 0) {
        const auto spaces = std::lround(static_cast<double>(gap) / last.width);
        lines.back().text.append(static_cast<std::size_t>(spaces), U' ');
      }
    }
    lines.back().glyphs.push_back(i);
    if (const char32_t ch = UnicodeOf(g)) lines.back().text += ch;
  }
  return lines;
}

}  // namespace lablox
