/*
 * Decodes the text one UTF-8 character at a time, and copies its bytes unchanged or appends a hex
 * escape in their place.
 */
#include "platform/shown_name.h"

#include <cstdio>
#include <optional>

#include "platform/cp437.h"

namespace lablox {

namespace {

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    // The loop has no step of its own: DecodeUtf8 advances i, so the character's start is kept
    // here.
    const std::size_t from = i;
    const std::optional<char32_t> cp = DecodeUtf8(name, i);
    if (!cp) {
      // Without the cast, a signed char 0xE9 would widen to FFFFFFE9.
      out += Hex("\\x%02X", static_cast<unsigned char>(name[from]));
    } else if (*cp < 0x20 || *cp == 0x7F) {
      out += Hex("\\x%02X", static_cast<unsigned>(*cp));
    } else if (*cp >= 0x80 && *cp < 0xA0) {
      out += Hex("\\u%04X", static_cast<unsigned>(*cp));
    } else {
      out.append(name, from, i - from);
    }
  }
  return out;
}

}  // namespace lablox
