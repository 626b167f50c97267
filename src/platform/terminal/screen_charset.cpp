#include "platform/terminal/screen_charset.h"

#include <optional>

namespace lablox {

namespace {

// A code-page-437 character's VT100 line-drawing character (0 for none) and the ASCII
// character that stands in for it where neither the locale nor the terminal has it. Double
// lines are drawn single where only single ones can be.
struct Drawing {
  std::uint8_t code;
  char vt100;
  char ascii;
};

constexpr Drawing kDrawings[] = {
    // Lines, single and double.
    {0xB3, 'x', '|'},
    {0xB4, 'u', '+'},
    {0xB5, 'u', '+'},
    {0xB6, 'u', '+'},
    {0xB7, 'k', '+'},
    {0xB8, 'k', '+'},
    {0xB9, 'u', '+'},
    {0xBA, 'x', '|'},
    {0xBB, 'k', '+'},
    {0xBC, 'j', '+'},
    {0xBD, 'j', '+'},
    {0xBE, 'j', '+'},
    {0xBF, 'k', '+'},
    {0xC0, 'm', '+'},
    {0xC1, 'v', '+'},
    {0xC2, 'w', '+'},
    {0xC3, 't', '+'},
    {0xC4, 'q', '-'},
    {0xC5, 'n', '+'},
    {0xC6, 't', '+'},
    {0xC7, 't', '+'},
    {0xC8, 'm', '+'},
    {0xC9, 'l', '+'},
    {0xCA, 'v', '+'},
    {0xCB, 'w', '+'},
    {0xCC, 't', '+'},
    {0xCD, 'q', '='},
    {0xCE, 'n', '+'},
    {0xCF, 'v', '+'},
    {0xD0, 'v', '+'},
    {0xD1, 'w', '+'},
    {0xD2, 'w', '+'},
    {0xD3, 'm', '+'},
    {0xD4, 'm', '+'},
    {0xD5, 'l', '+'},
    {0xD6, 'l', '+'},
    {0xD7, 'n', '+'},
    {0xD8, 'n', '+'},
    {0xD9, 'j', '+'},
    {0xDA, 'l', '+'},
    // Shades and blocks.
    {0xB0, 'a', ':'},
    {0xB1, 'a', ':'},
    {0xB2, 'a', '#'},
    {0xDB, '0', '#'},
    {0xDC, 0, '_'},
    {0xDD, 0, '|'},
    {0xDE, 0, '|'},
    {0xDF, 0, '"'},
    {0xFE, 0, '#'},
    // Symbols the alternate set has.
    {0x04, '`', '+'},
    {0x07, '~', 'o'},
    {0x18, '-', '^'},
    {0x19, '.', 'v'},
    {0x1A, '+', '>'},
    {0x1B, ',', '<'},
    {0x9C, '}', 'L'},
    {0xE3, '{', '*'},
    {0xF1, 'g', '#'},
    {0xF2, 'z', '>'},
    {0xF3, 'y', '<'},
    {0xF8, 'f', '\''},
    {0xF9, '~', '.'},
    {0xFA, '~', '.'},
    // Arrows and marks without one.
    {0x10, 0, '>'},
    {0x11, 0, '<'},
    {0x1E, 0, '^'},
    {0x1F, 0, 'v'},
    {0x12, 0, '|'},
    {0x1D, 0, '-'},
    {0x09, 0, 'o'},
    {0x0F, 0, '*'},
};

// The character the terminal shows for a VT100 line-drawing character, if it has one.
std::optional<char> Alternate(const AlternateCharset& alternate, char vt100) {
  if (vt100 == 0 || alternate.enter.empty() || alternate.leave.empty()) return std::nullopt;
  for (std::size_t i = 0; i + 1 < alternate.pairs.size(); i += 2) {
    if (alternate.pairs[i] == vt100) return alternate.pairs[i + 1];
  }
  return std::nullopt;
}

}  // namespace

ScreenCharset::ScreenCharset(const LocaleCharset& locale, const AlternateCharset& alternate)
    : utf8_(locale.utf8) {
  if (utf8_) return;
  for (const Drawing& drawing : kDrawings) glyphs_[drawing.code].byte = drawing.ascii;
  for (const Drawing& drawing : kDrawings) {
    if (locale.writes[drawing.code] != 0) continue;
    if (std::optional<char> shown = Alternate(alternate, drawing.vt100)) {
      glyphs_[drawing.code] = {*shown, true};
      uses_alternate_ = true;
    }
  }
  for (int code = 0; code < 256; ++code) {
    if (locale.writes[code] != 0) glyphs_[code] = {static_cast<char>(locale.writes[code]), false};
  }
  if (uses_alternate_) {
    enter_ = alternate.enter;
    leave_ = alternate.leave;
    enable_ = alternate.enable;
  }
}

}  // namespace lablox
