// Builds the printer's dot font from the misc-fixed 6x10 font (BDF, as pcf2bdf writes it):
// for each code-page-437 character (and the few national ones it lacks), its 6x10 cell in the 9
// rows of the head. The top row of the cell is the gap between lines and goes; where it holds ink
// (the accent of a capital), the letter is squeezed by a row instead, so every character keeps its
// ink. The period, colon and semicolon take the printer's square dots. A second table holds each
// glyph squeezed once more for super- and subscript. Fails when a character of the code page has no
// glyph in the font, so the table is always whole.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "bdf_font.h"
#include "platform/cp437.h"
#include "printout/dot_font.h"
#include "printout/row_join.h"

namespace {

using lablox::BdfCell;
using lablox::kDotRows;
using Rows = std::array<std::uint8_t, kDotRows>;

constexpr int kBaselineRow = lablox::kBdfAscent - 1;  // the lowest row of a capital
constexpr int kBaselinePin = 6;                       // the same on the head

Rows HeadRows(const BdfCell& cell) {
  // Joining the blank top row onto the next drops it; otherwise two rows of the part
  // above the baseline become one, and the baseline and descenders stay where they are.
  const int k = cell[0] == 0 ? 0 : lablox::CheapestJoin(cell, 0, kBaselineRow);
  return lablox::JoinRows(cell, k);
}

// The period, colon and semicolon: the screen font draws their dots as small diamonds,
// which the pins would print as plus signs; the printer's own dot is a square of two pins
// by two columns, on the baseline for the period, as high as the comma's head.
void PrinterPunctuation(std::array<Rows, lablox::kFontCharacters>& head) {
  constexpr std::uint8_t kSquareDot = 0b001100;
  head['.'] = Rows{0, 0, 0, 0, 0, kSquareDot, kSquareDot, 0, 0};
  head[':'] = Rows{0, kSquareDot, kSquareDot, 0, 0, kSquareDot, kSquareDot, 0, 0};
  Rows& semicolon = head[';'];  // the dot over the font's comma
  semicolon[0] = 0;
  semicolon[1] = semicolon[2] = kSquareDot;
  semicolon[3] = 0;
}

// The script characters: the capitals' seven pins in six, the descenders as they are.
std::array<std::uint8_t, lablox::kScriptRows> ScriptRows(const Rows& rows) {
  return lablox::JoinRows(rows, lablox::CheapestJoin(rows, 0, kBaselinePin));
}

template <typename Rows>
void WriteRows(std::ostream& out, const Rows& rows, int code) {
  out << "    {{";
  for (std::size_t row = 0; row < rows.size(); ++row) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", rows[row]);
    out << hex << (row + 1 < rows.size() ? ", " : "");
  }
  out << "}},  // " << code << "\n";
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
  const std::map<long, BdfCell> glyphs = lablox::ReadBdfCells(in);
  std::array<Rows, lablox::kFontCharacters> head{};
  for (int code = 0; code < lablox::kFontCharacters; ++code) {
    const char32_t point = code < 256 ? lablox::Cp437ToUnicode(static_cast<std::uint8_t>(code))
                                      : lablox::kExtraCharacters[code - 256];
    const auto found = glyphs.find(static_cast<long>(point));
    if (found == glyphs.end()) {
      std::cerr << "printout_font_gen: the font has no glyph for code " << code << " (U+"
                << std::hex << static_cast<unsigned long>(point) << ")\n";
      return 1;
    }
    head[static_cast<std::size_t>(code)] = HeadRows(found->second);
  }
  PrinterPunctuation(head);
  std::ostringstream out;
  out << "// Generated from the misc-fixed 6x10 font by printout_font_gen: do not edit.\n"
      << "#include \"printout/dot_font.h\"\n\nnamespace lablox {\n\nnamespace {\n\n"
      << "constexpr std::array<DotGlyph, kFontCharacters> kGlyphs = {{\n";
  for (int code = 0; code < lablox::kFontCharacters; ++code) {
    WriteRows(out, head[static_cast<std::size_t>(code)], code);
  }
  out << "}};\n\nconstexpr std::array<ScriptGlyph, kFontCharacters> kScriptGlyphs = {{\n";
  for (int code = 0; code < lablox::kFontCharacters; ++code) {
    WriteRows(out, ScriptRows(head[static_cast<std::size_t>(code)]), code);
  }
  out << "}};\n\n}  // namespace\n\n"
      << "const DotGlyph& DotFontGlyph(std::uint16_t code) {\n"
      << "  return kGlyphs[code < kFontCharacters ? code : ' '];\n}\n"
      << "const ScriptGlyph& ScriptFontGlyph(std::uint16_t code) {\n"
      << "  return kScriptGlyphs[code < kFontCharacters ? code : ' '];\n}\n\n"
      << "}  // namespace lablox\n";
  std::ofstream file(argv[2]);
  file << out.str();
  return file ? 0 : 1;
}
