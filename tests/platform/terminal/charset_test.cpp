// The screen and the keys in a locale that is not UTF-8: the locale's own characters, the
// terminal's alternate character set, ASCII stand-ins, read back through a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/steps.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/locale_charset.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/screen_charset.h"
#include "support/vterm_view.h"

namespace lablox {
namespace {

using test::VtermView;

}  // namespace

void PrintTo(const AlternateCharset& alternate, std::ostream* os) {
  *os << "acsc " << alternate.pairs;
}

namespace {

LocaleCharset Latin1() {
  return SingleByteCharset([](std::uint8_t byte) -> std::optional<char32_t> {
    if (byte < 0xA0) return std::nullopt;  // the C1 controls
    return static_cast<char32_t>(byte);
  });
}

LocaleCharset Ascii() {
  return SingleByteCharset([](std::uint8_t) { return std::nullopt; });
}

constexpr std::string_view kVt100Pairs = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// xterm designates the line-drawing set into G0; screen and tmux shift to G1, which enacs
// designates.
const AlternateCharset kXterm{"\x1b(0", "\x1b(B", "", std::string(kVt100Pairs)};
const AlternateCharset kScreen{"\x0e", "\x0f", "\x1b(B\x1b)0", std::string(kVt100Pairs)};
// The Linux console's entry also has the solid block.
const AlternateCharset kWithBlock{"\x0e", "\x0f", "\x1b)0", "00" + std::string(kVt100Pairs)};

TEST(ScreenCharset, EachCharacterGoesTheBestWayTheLocaleAndTerminalHave) {
  struct Case {
    const char* what;
    LocaleCharset locale;
    AlternateCharset alternate;
    std::uint8_t code;
    char byte;
    bool in_alternate;
  } cases[] = {
      {"letter in Latin-1", Latin1(), kXterm, 0x82, '\xE9', false},
      {"pound in Latin-1 before the alternate set", Latin1(), kXterm, 0x9C, '\xA3', false},
      {"degree in Latin-1", Latin1(), kXterm, 0xF8, '\xB0', false},
      {"pilcrow glyph in Latin-1", Latin1(), kXterm, 0x14, '\xB6', false},
      {"double corner as a line", Latin1(), kXterm, 0xC9, 'l', true},
      {"double line as a line", Latin1(), kXterm, 0xCD, 'q', true},
      {"single tee", Latin1(), kXterm, 0xC3, 't', true},
      {"shade as the checkerboard", Latin1(), kXterm, 0xB1, 'a', true},
      {"block xterm lacks", Latin1(), kXterm, 0xDB, '#', false},
      {"block the console has", Ascii(), kWithBlock, 0xDB, '0', true},
      {"upper half block", Latin1(), kXterm, 0xDF, '"', false},
      {"lower half block", Ascii(), kScreen, 0xDC, '_', false},
      {"face glyph", Latin1(), kXterm, 0x01, '?', false},
      {"letter without Latin-1", Ascii(), kXterm, 0x82, '?', false},
      {"degree from the alternate set", Ascii(), kScreen, 0xF8, 'f', true},
      {"pound from the alternate set", Ascii(), kXterm, 0x9C, '}', true},
      {"corner without an alternate set", Ascii(), {}, 0xC9, '+', false},
      {"double line without one", Ascii(), {}, 0xCD, '=', false},
      {"vertical without one", Ascii(), {}, 0xBA, '|', false},
      {"shade without one", Ascii(), {}, 0xB1, ':', false},
      {"ASCII as it is", Ascii(), kXterm, 'q', 'q', false},
      {"code 0 as a blank", Ascii(), kXterm, 0x00, ' ', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenCharset charset(c.locale, c.alternate);
    EXPECT_FALSE(charset.utf8());
    EXPECT_EQ(charset.For(c.code).byte, c.byte);
    EXPECT_EQ(charset.For(c.code).alternate, c.in_alternate);
  }
  EXPECT_TRUE(ScreenCharset().utf8());
  EXPECT_TRUE(ScreenCharset(LocaleCharset{}, kXterm).utf8());
  // Without a character to send in it, the alternate set is never entered.
  EXPECT_FALSE(ScreenCharset(Ascii(), {}).UsesAlternate());
  EXPECT_EQ(ScreenCharset(Ascii(), {}).leave(), "");
  EXPECT_EQ(ScreenCharset(Ascii(), kScreen).enable(), "\x1b(B\x1b)0");
}

// What a terminal with the DEC line-drawing set shows for a glyph.
char32_t Shows(const ScreenCharset::Glyph& glyph) {
  static const std::map<char, char32_t> kDec = {
      {'l', U'\u250C'}, {'k', U'\u2510'}, {'m', U'\u2514'}, {'j', U'\u2518'}, {'q', U'\u2500'},
      {'x', U'\u2502'}, {'t', U'\u251C'}, {'u', U'\u2524'}, {'v', U'\u2534'}, {'w', U'\u252C'},
      {'n', U'\u253C'}, {'a', U'\u2592'}, {'f', U'\u00B0'}, {'}', U'\u00A3'}};
  if (glyph.alternate) return kDec.at(glyph.byte);
  return static_cast<char32_t>(static_cast<unsigned char>(glyph.byte));
}

struct CharsetFrames : ::testing::TestWithParam<AlternateCharset> {
  static std::string Name(const ::testing::TestParamInfo<AlternateCharset>& info) {
    return info.param.enable.empty() ? "DesignatedIntoG0" : "ShiftedIntoG1";
  }
  Steps steps;
  Screen screen{steps};
};

TEST_P(CharsetFrames, TheTerminalShowsEveryCellAsTheCharsetSaysFrameAfterFrame) {
  const ScreenCharset charset(Latin1(), GetParam());
  Renderer renderer(ColourMode::kTrue, false, {}, charset);
  VtermView vt(kRows, kCols, false);
  vt.Write(charset.enable());
  // Letters, accents, lines and blocks mixed, in a few colours, changed a little at a time:
  // both orders of painting and the moves over unchanged cells meet the charset switches.
  const std::uint8_t kChars[] = {'A',  'q',  ' ',  0x82, 0x9C, 0xC9, 0xCD, 0xBA,
                                 0xBB, 0xDB, 0xDF, 0xB1, 0xC4, 0xF8, 0x01};
  std::mt19937 random(17);
  for (int round = 0; round < 40; ++round) {
    const int changes = round == 0 ? kRows * kCols : 60;
    for (int i = 0; i < changes; ++i) {
      const int row = round == 0 ? i / kCols + 1 : static_cast<int>(random() % kRows) + 1;
      const int col = round == 0 ? i % kCols + 1 : static_cast<int>(random() % kCols) + 1;
      const auto ch = kChars[random() % std::size(kChars)];
      const auto attr = static_cast<std::uint8_t>(random() % 2 == 0 ? 0x1E : 0x70);
      screen.Write(row, col, Cell{ch, attr});
    }
    vt.Write(renderer.Frame(screen, kRows, kCols));
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const std::uint8_t code = screen.At(row, col).ch;
        ASSERT_EQ(vt.Char(row, col), Shows(charset.For(code)))
            << "round " << round << " at " << row << "," << col << " code " << int{code};
      }
    }
  }
  // The notice that the window is too small reads as text whatever set was on.
  vt.Resize(24, 80);
  vt.Write(renderer.Frame(screen, 24, 80));
  bool notice = false;
  for (int row = 1; row <= 24; ++row) {
    notice = notice || vt.Text(row, 1, 80).find(U"Please enlarge") != std::u32string::npos;
  }
  EXPECT_TRUE(notice);
}

INSTANTIATE_TEST_SUITE_P(XtermAndScreen, CharsetFrames, ::testing::Values(kXterm, kScreen),
                         CharsetFrames::Name);

TEST(CharsetFrames, WithoutAnAlternateSetOnlyPlainBytesGo) {
  Steps steps;
  Screen screen{steps};
  screen.Locate(2, 3);
  screen.Print("\xC9\xCD\xCD\xBB Caf\x82 \xDB");
  Renderer renderer(ColourMode::k16, false, {}, ScreenCharset(Ascii(), {}));
  const std::string frame = renderer.Frame(screen, kRows, kCols);
  EXPECT_EQ(frame.find('\x0e'), std::string::npos);
  EXPECT_EQ(frame.find("\x1b("), std::string::npos);
  for (char c : frame) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  VtermView vt(kRows, kCols, false);
  vt.Write(frame);
  EXPECT_EQ(vt.Text(2, 3, 11), U"+==+ Caf? #");
}

TEST(CharsetFrames, UtfEightFramesAreAsBefore) {
  Steps steps;
  Screen screen{steps};
  screen.Locate(2, 3);
  screen.Print("\xC9\xCD\xBB Caf\x82");
  Renderer plain(ColourMode::kTrue);
  Renderer utf8(ColourMode::kTrue, false, {}, ScreenCharset(LocaleCharset{}, kXterm));
  EXPECT_EQ(utf8.Frame(screen, kRows, kCols), plain.Frame(screen, kRows, kCols));
}

std::vector<Key> Typed(const LocaleCharset& charset, std::string_view bytes) {
  KeyDecoder decoder;
  decoder.ReadBytesAs(charset);
  decoder.Feed(bytes, 0);
  decoder.Expire(1);
  std::vector<Key> keys;
  decoder.Take(keys);
  return keys;
}

TEST(CharsetKeys, TypedBytesAreCharactersOfTheLocale) {
  const Key unprintable = Key::Extended(scan::kUnprintable);
  struct Case {
    const char* what;
    LocaleCharset charset;
    std::string bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"e acute in Latin-1", Latin1(), "\xE9", {Key::Char(0x82)}},
      {"a word",
       Latin1(),
       "M\xFCller",
       {Key::Char('M'), Key::Char(0x81), Key::Char('l'), Key::Char('l'), Key::Char('e'),
        Key::Char('r')}},
      {"pound", Latin1(), "\xA3", {Key::Char(0x9C)}},
      {"currency sign the PC lacks", Latin1(), "\xA4", {unprintable}},
      {"pilcrow, a control code's glyph", Latin1(), "\xB6", {unprintable}},
      {"a C1 byte", Latin1(), "\x85", {unprintable}},
      {"a run the PC lacks, refused once", Latin1(), "\xA4\xA4\xA4", {unprintable}},
      {"a high byte in ASCII", Ascii(), "\xE9", {unprintable}},
      {"UTF-8 bytes in ASCII", Ascii(), "\xC3\xA9", {unprintable}},
      {"Alt with a high byte",
       Latin1(),
       "\x1b\xE9"
       "a",
       {Key::Char('a')}},
      {"UTF-8 stays UTF-8", LocaleCharset{}, "\xC3\xA9", {Key::Char(0x82)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Typed(c.charset, c.bytes), c.keys);
  }
}

TEST(LocaleCharset, TheUserLocaleDecidesAndTheProgramLocaleStays) {
  const char* before = std::getenv("LC_ALL");
  const std::string kept = before ? before : "";
  setenv("LC_ALL", "C", 1);
  const LocaleCharset c = UserLocaleCharset();
  EXPECT_FALSE(c.utf8);
  EXPECT_EQ(c.writes['A'], 'A');
  EXPECT_EQ(c.writes[0x82], 0);
  EXPECT_EQ(c.typed[0xE9 - 0x80], 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(UserLocaleCharset().utf8);
  // Not installed: the name decides.
  setenv("LC_ALL", "xx_YY.UTF-8", 1);
  EXPECT_TRUE(UserLocaleCharset().utf8);
  setenv("LC_ALL", "xx_YY.ISO-8859-1", 1);
  EXPECT_FALSE(UserLocaleCharset().utf8);
  if (before) {
    setenv("LC_ALL", kept.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  for (auto [name, utf8] : {std::pair{"UTF-8", true},
                            {"utf8", true},
                            {"de_DE.utf8", true},
                            {"ANSI_X3.4-1968", false},
                            {"ISO-8859-1", false},
                            {"C", false}}) {
    EXPECT_EQ(NamesUtf8(name), utf8) << name;
  }
}

TEST(LocaleCharset, MessagesAreWrittenInTheLocale) {
  EXPECT_EQ(Encoded("Caf\x82", LocaleCharset{}), "Caf\xC3\xA9");
  EXPECT_EQ(Encoded("Caf\x82", Latin1()), "Caf\xE9");
  EXPECT_EQ(Encoded("Caf\x82 \xC9", Ascii()), "Caf? ?");
}

}  // namespace
}  // namespace lablox
