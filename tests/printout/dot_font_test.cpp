// The printer's dot font against the 6x10 font it is made from, read from the font file
// itself: every character keeps its ink, row for row and in order.
#include "printout/dot_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <span>
#include <string>

#include "bdf_font.h"
#include "platform/cp437.h"
#include "support/glyph_rows.h"

namespace lablox {
namespace {

const std::map<long, BdfCell>& SourceFont() {
  static const std::map<long, BdfCell> font = [] {
    std::ifstream in(LABLOX_DOT_FONT_BDF);
    return ReadBdfCells(in);
  }();
  return font;
}

BdfCell SourceCell(std::uint8_t code) {
  const auto found = SourceFont().find(static_cast<long>(Cp437ToUnicode(code)));
  return found == SourceFont().end() ? BdfCell{} : found->second;
}

std::string Picture(const BdfCell& cell) {
  return test::Picture(cell);
}
std::string Picture(const DotGlyph& glyph) {
  return test::Picture(glyph.rows);
}

TEST(DotFont, TheSourceFontIsReadAsItsBitmaps) {
  ASSERT_GE(SourceFont().size(), 256u) << "cannot read " << LABLOX_DOT_FONT_BDF;
  // H: blank top row, seven rows of capital from the second, two blank descender rows.
  EXPECT_EQ(Picture(SourceCell('H')),
            "......\n#...#.\n#...#.\n#...#.\n#####.\n#...#.\n#...#.\n#...#.\n......\n......\n");
  EXPECT_EQ(Picture(SourceCell(0x90)),  // É: the accent in the top row
            "...#..\n#####.\n#.....\n#.....\n####..\n#.....\n#.....\n#####.\n......\n......\n");
}

TEST(DotFont, EveryCharacterKeepsItsInkInOrder) {
  // All 256 codes: no row of the font's glyph is lost, and a glyph whose top row is the
  // blank gap between lines is the font's glyph under it, unsqueezed.
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (c == '.' || c == ':' || c == ';') continue;  // the printer's own shapes, tested below
    const BdfCell cell = SourceCell(c);
    const DotGlyph& glyph = DotFontGlyph(c);
    SCOPED_TRACE("code " + std::to_string(code) + "\nfont:\n" + Picture(cell) + "pins:\n" +
                 Picture(glyph));
    // two rows above the baseline at most struck as one; the baseline and descenders stay
    EXPECT_TRUE(test::IsJoinedOnce(cell, glyph.rows, kBdfAscent - 1));
    if (cell[0] == 0) {
      for (int pin = 0; pin < kDotRows; ++pin)
        EXPECT_EQ(glyph.rows[static_cast<std::size_t>(pin)],
                  cell[static_cast<std::size_t>(pin + 1)]);
    }
  }
}

TEST(DotFont, CapitalsKeepTheirAccentsAboveTheLetter) {
  // The letter gives up a row where two of its rows are alike; the accent keeps the top pin
  // and the foot of the letter stays on the baseline pin.
  struct Case {
    std::uint8_t code;
    const char* pins;
  };
  const Case cases[] = {
      {0x90,  // É: two rows of the stem under the top bar become one
       "...#..\n#####.\n#.....\n####..\n#.....\n#.....\n#####.\n......\n......\n"},
      {0x8E,  // Ä: the dots, a row of paper, the A with one row of its sides less
       ".#.#..\n......\n.###..\n#...#.\n#####.\n#...#.\n#...#.\n......\n......\n"},
      {0xA5,  // Ñ
       "..#.#.\n.#.#..\n#...#.\n##..#.\n#.#.#.\n#..##.\n#...#.\n......\n......\n"},
      {0x80,  // Ç: nothing in the top row, so nothing squeezed; the cedilla below
       ".###..\n#...#.\n#.....\n#.....\n#.....\n#...#.\n.###..\n..#...\n.#....\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(Picture(DotFontGlyph(c.code)), c.pins);
  }
}

TEST(DotFont, PrintableAsciiIsTheFontsOwnButThePunctuationDots) {
  // The 95 printable codes: each the font's glyph under the gap between lines, except the
  // dots of the period, colon and semicolon, which the printer strikes as squares of four
  // dots (the font's small diamonds would print as plus signs).
  const std::map<std::uint8_t, std::string> printers_own = {
      {'.', "......\n......\n......\n......\n......\n..##..\n..##..\n......\n......\n"},
      {':', "......\n..##..\n..##..\n......\n......\n..##..\n..##..\n......\n......\n"},
      {';', "......\n..##..\n..##..\n......\n......\n..##..\n..#...\n.#....\n......\n"},
  };
  for (int code = 0x20; code <= 0x7E; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    SCOPED_TRACE(std::string("'") + static_cast<char>(code) + "'");
    const auto own = printers_own.find(c);
    if (own != printers_own.end()) {
      EXPECT_EQ(Picture(DotFontGlyph(c)), own->second);
      continue;
    }
    const BdfCell cell = SourceCell(c);
    EXPECT_TRUE(test::IsJoinedOnce(cell, DotFontGlyph(c).rows, kBdfAscent - 1));
    if (cell[0] == 0) {
      EXPECT_EQ(Picture(DotFontGlyph(c)), test::Picture(std::span(cell).subspan(1)));
    }
  }
  // The comma keeps the font's shape: its head is where the period's dot is.
  EXPECT_EQ(Picture(DotFontGlyph(',')),
            "......\n......\n......\n......\n......\n..##..\n..#...\n.#....\n......\n");
}

}  // namespace
}  // namespace lablox
