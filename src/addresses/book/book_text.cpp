#include "addresses/book/book_text.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "platform/cp437.h"
#include "platform/transliteration.h"

namespace lablox {

namespace {

// The code point at the start of s and its length in bytes; nullopt for a malformed or
// overlong sequence, a surrogate or a value past U+10FFFF (its first byte is then skipped).
std::optional<char32_t> Decode(std::string_view s, std::size_t& length) {
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t n = 0;
  char32_t c = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() < n) return std::nullopt;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  length = n;
  return c;
}

}  // namespace

std::string BookTextToFile(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string BookTextFromFile(std::string_view utf8, std::size_t width) {
  std::string out;
  while (!utf8.empty() && out.size() < width) {
    std::size_t length = 1;
    const std::optional<char32_t> c = Decode(utf8, length);
    utf8.remove_prefix(length);
    std::optional<std::uint8_t> code;
    if (c) code = UnicodeToCp437(*c);
    // The glyphs of the control codes would reach the printer as control codes.
    const bool shown = code && *code >= 0x20;
    out.push_back(shown ? static_cast<char>(*code) : '?');
  }
  return out;
}

std::string BookStandIn(std::string_view utf8, std::size_t width) {
  // Made once, when first needed; without ICU's transforms the stand-ins are "?".
  static const std::unique_ptr<Transliteration> transliteration =
      []() -> std::unique_ptr<Transliteration> {
    try {
      return std::make_unique<Transliteration>();
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  long mapped = 0;
  return BookTextFromFile(transliteration ? transliteration->Map(utf8, mapped) : std::string(utf8),
                          width);
}

}  // namespace lablox
