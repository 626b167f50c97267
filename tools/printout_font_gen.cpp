// Builds the printer's dot font from the misc-fixed 6x10 font (BDF, as pcf2bdf writes it):
// for each code-page-437 character, the 9 lower rows of its 6x10 cell. Fails when a
// character of the code page has no glyph in the font, so the table is always whole.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/cp437.h"

namespace {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 10;
constexpr int kAscent = 8;    // rows above the baseline
constexpr int kFirstRow = 1;  // the top row of the cell is the gap between lines

using Cell = std::array<std::uint8_t, kCellHeight>;

std::map<long, Cell> ReadBdf(std::istream& in) {
  std::map<long, Cell> glyphs;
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
      Cell cell{};
      const int top = kAscent - (yo + h);
      for (int i = 0; i < h && std::getline(in, line); ++i) {
        const unsigned long bits = std::stoul(line, nullptr, 16);
        const int bit_count = static_cast<int>(line.size()) * 4;
        const int row = top + i;
        if (row < 0 || row >= kCellHeight) continue;
        for (int j = 0; j < w; ++j) {
          const int column = xo + j;
          if (column < 0 || column >= kCellWidth) continue;
          if (bits >> (bit_count - 1 - j) & 1) {
            cell[static_cast<std::size_t>(row)] |=
                static_cast<std::uint8_t>(1u << (kCellWidth - 1 - column));
          }
        }
      }
      if (encoding >= 0) glyphs[encoding] = cell;
    }
  }
  return glyphs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: printout_font_gen FONT.bdf OUT.cpp\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "printout_font_gen: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::map<long, Cell> glyphs = ReadBdf(in);
  std::ostringstream out;
  out << "// Generated from the misc-fixed 6x10 font by printout_font_gen: do not edit.\n"
      << "#include \"platform/printout/dot_font.h\"\n\nnamespace lablox {\n\nnamespace {\n\n"
      << "constexpr std::array<DotGlyph, 256> kGlyphs = {{\n";
  for (int code = 0; code < 256; ++code) {
    const char32_t point = lablox::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const auto found = glyphs.find(static_cast<long>(point));
    if (found == glyphs.end()) {
      std::cerr << "printout_font_gen: the font has no glyph for code " << code << " (U+"
                << std::hex << static_cast<unsigned long>(point) << ")\n";
      return 1;
    }
    out << "    {{";
    for (int row = kFirstRow; row < kCellHeight; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", found->second[static_cast<std::size_t>(row)]);
      out << hex << (row + 1 < kCellHeight ? ", " : "");
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\n}  // namespace\n\n"
      << "const DotGlyph& DotFontGlyph(std::uint8_t code) { return kGlyphs[code]; }\n\n"
      << "}  // namespace lablox\n";
  std::ofstream file(argv[2]);
  file << out.str();
  return file ? 0 : 1;
}
