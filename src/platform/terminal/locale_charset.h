#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lablox {

// The character set of the user's locale, as the terminal is taken to use it. UTF-8, or a
// set of one byte a character (C's ASCII, Latin-1, KOI8-R ...), described by what each of
// its bytes stands for in code page 437. Of other sets only ASCII is used.
struct LocaleCharset {
  bool utf8 = true;
  // The byte that writes each code-page-437 character, 0 where the set has none.
  std::array<std::uint8_t, 256> writes{};
  // What each byte from 0x80 up stands for typed: a code-page-437 character, 0 for one the
  // program does not have.
  std::array<std::uint8_t, 128> typed{};
};

// A set that is not UTF-8, from what each byte from 0x80 up decodes to (none where it is
// no character on its own); ASCII is taken as it is.
LocaleCharset SingleByteCharset(const std::function<std::optional<char32_t>(std::uint8_t)>& decode);

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), read without changing
// the program's own. A locale that is not installed counts as UTF-8 when its name says so,
// else as C.
LocaleCharset UserLocaleCharset();

// Text of code page 437 as the locale writes it: UTF-8, or the set's bytes with "?" for
// a character it does not have.
std::string Encoded(std::string_view cp437, const LocaleCharset& charset);

// Whether a locale's character set name (nl_langinfo's CODESET, or a locale name such as
// "de_DE.utf8") says UTF-8.
bool NamesUtf8(std::string_view name);

}  // namespace lablox
