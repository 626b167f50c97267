#include "program/screen/banner.h"

#include <string_view>

namespace lablox {

namespace {

// Letters four pixels wide and seven high, one pixel a half cell.
using Glyph = std::array<std::string_view, 7>;
constexpr Glyph kL = {"#   ", "#   ", "#   ", "#   ", "#   ", "#   ", "####"};
constexpr Glyph kA = {" ## ", "#  #", "#  #", "####", "#  #", "#  #", "#  #"};
constexpr Glyph kB = {"### ", "#  #", "#  #", "### ", "#  #", "#  #", "### "};
constexpr Glyph kO = {" ## ", "#  #", "#  #", "#  #", "#  #", "#  #", " ## "};
constexpr Glyph kX = {"#  #", "#  #", " ## ", " ## ", " ## ", "#  #", "#  #"};
constexpr std::array<const Glyph*, 6> kWord = {&kL, &kA, &kB, &kL, &kO, &kX};

constexpr char kFullBlock = '\xDB';
constexpr char kLowerHalf = '\xDC';
constexpr char kUpperHalf = '\xDF';

// Pixel rows 0-7 of the banner: a blank column, the letters a column apart, a blank
// column; the last pixel row stays dark and keeps the town line apart.
bool Lit(int pixel_row, int col) {
  if (pixel_row >= 7 || col < 1 || col >= kBannerWidth - 1) return false;
  const int letter = (col - 1) / 5;
  const int x = (col - 1) % 5;
  if (x == 4) return false;
  return (*kWord[static_cast<std::size_t>(letter)])[static_cast<std::size_t>(pixel_row)]
                                                   [static_cast<std::size_t>(x)] == '#';
}

}  // namespace

std::array<std::string, 4> BannerRows() {
  std::array<std::string, 4> rows;
  for (int r = 0; r < 4; ++r) {
    std::string& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < kBannerWidth; ++c) {
      const bool top = Lit(2 * r, c);
      const bool bottom = Lit(2 * r + 1, c);
      row += top && bottom ? kFullBlock : top ? kUpperHalf : bottom ? kLowerHalf : ' ';
    }
  }
  return rows;
}

std::string TownLine() {
  constexpr std::string_view kTown = "Made in Labelton";
  std::string line = std::string(8, ' ') + std::string(kTown);
  line.resize(kBannerWidth, ' ');
  return line;
}

}  // namespace lablox
