#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace lablox {
namespace {

TEST(Cp437Test, CodesShowAsTheirGlyphs) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
      {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'},
      {0xA8, U'\u00BF'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xEA, U'\u03A9'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int{c.code};
  }
}

TEST(Cp437Test, EveryCodeButZeroComesBackFromItsGlyph) {
  std::set<char32_t> glyphs;
  for (int code = 1; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    char32_t glyph = Cp437ToUnicode(byte);
    EXPECT_TRUE(glyphs.insert(glyph).second) << "glyph shared by code " << code;
    EXPECT_EQ(UnicodeToCp437(glyph), byte) << "code " << code;
  }
}

TEST(Cp437Test, ReverseMapTakesLookAlikesAndRefusesTheRest) {
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 130);               // é
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);              // beta types as the PC's ß
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 0xE6);              // mu as micro
  EXPECT_EQ(UnicodeToCp437(U'\u2126'), 0xEA);              // ohm as omega
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);      // euro
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);  // emoji
  EXPECT_EQ(UnicodeToCp437(U'\0'), std::nullopt);
}

TEST(Cp437Test, Utf8EncodesEachLength) {
  const struct {
    char32_t code_point;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\u2554', "\xE2\x95\x94"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << static_cast<unsigned>(c.code_point);
  }
}

}  // namespace
}  // namespace lablox
