#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lablox {

// The glyph a code-page-437 character shows as, as a Unicode code point. Code 0 shows as a
// space; the control codes 1-31 and 127 show their classic PC glyphs.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code-page-437 character that shows as the code point, if there is one. Code 0 has no
// code point of its own (a space is 32).
std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point);

// Appends the UTF-8 encoding of a code point (no checks beyond the 21-bit range).
void AppendUtf8(std::string& out, char32_t code_point);

// One code point of UTF-8 text at i, moving i past it; nothing when the bytes there are
// not UTF-8 (overlong, a surrogate, cut short), i then moving one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace lablox
