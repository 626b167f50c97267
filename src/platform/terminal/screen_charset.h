#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/locale_charset.h"

namespace lablox {

// The terminal's alternate character set, from its terminfo entry: the strings that enter,
// leave and enable it (smacs, rmacs, enacs) and which of the VT100 line-drawing characters
// it has (acsc: pairs of the VT100 character and the one to send).
struct AlternateCharset {
  std::string enter;
  std::string leave;
  std::string enable;
  std::string pairs;
};

// How the screen's code-page-437 characters go to a terminal whose locale is not UTF-8:
// in the locale's own character set where it has them; lines, blocks and a few symbols
// from the terminal's alternate character set; else an ASCII character that stands in.
class ScreenCharset {
 public:
  struct Glyph {
    char byte = '?';
    bool alternate = false;  // sent inside the alternate character set
  };

  ScreenCharset() = default;  // UTF-8: every character as it is
  ScreenCharset(const LocaleCharset& locale, const AlternateCharset& alternate);

  bool utf8() const { return utf8_; }
  const Glyph& For(std::uint8_t code) const { return glyphs_[code]; }
  const std::string& enter() const { return enter_; }
  const std::string& leave() const { return leave_; }
  const std::string& enable() const { return enable_; }
  // Whether any character is sent in the alternate set.
  bool UsesAlternate() const { return uses_alternate_; }

 private:
  bool utf8_ = true;
  bool uses_alternate_ = false;
  std::array<Glyph, 256> glyphs_{};
  std::string enter_;
  std::string leave_;
  std::string enable_;
};

}  // namespace lablox
