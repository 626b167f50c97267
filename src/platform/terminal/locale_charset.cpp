#include "platform/terminal/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/cp437.h"

namespace lablox {

namespace {

// The locale's one-byte character from 0x80 up, by the C library's own decoding.
std::optional<char32_t> DecodeByte(std::uint8_t byte) {
  std::mbstate_t state{};
  wchar_t wide = 0;
  const char c = static_cast<char>(byte);
  if (std::mbrtowc(&wide, &c, 1, &state) != 1) return std::nullopt;
  return static_cast<char32_t>(wide);
}

// The locale name that sets the character type, as the C library looks it up.
std::string_view CtypeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

bool NamesUtf8(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c != '-' && c != '_')
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded.find("utf8") != std::string::npos;
}

LocaleCharset SingleByteCharset(
    const std::function<std::optional<char32_t>(std::uint8_t)>& decode) {
  LocaleCharset charset;
  charset.utf8 = false;
  // Code 0 shows as a blank.
  charset.writes[0] = ' ';
  for (int c = 0x20; c < 0x7F; ++c) charset.writes[c] = static_cast<std::uint8_t>(c);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::optional<char32_t> code_point = decode(static_cast<std::uint8_t>(byte));
    if (!code_point) continue;
    const std::optional<std::uint8_t> code = UnicodeToCp437(*code_point);
    if (!code) continue;
    if (charset.writes[*code] == 0) charset.writes[*code] = static_cast<std::uint8_t>(byte);
    // The glyphs of the control codes would arrive as Ctrl keys; they are not typed.
    if (*code >= 0x20 && *code != 0x7F) charset.typed[byte - 0x80] = *code;
  }
  return charset;
}

std::string Encoded(std::string_view cp437, const LocaleCharset& charset) {
  std::string out;
  for (char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    if (charset.utf8) {
      AppendUtf8(out, Cp437ToUnicode(code));
    } else {
      out.push_back(charset.writes[code] != 0 ? static_cast<char>(charset.writes[code]) : '?');
    }
  }
  return out;
}

LocaleCharset UserLocaleCharset() {
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) {
    if (NamesUtf8(CtypeName())) return {};
    return SingleByteCharset([](std::uint8_t) { return std::nullopt; });
  }
  LocaleCharset charset;
  if (!NamesUtf8(nl_langinfo_l(CODESET, user))) {
    // Decoded in the user's locale on this thread only; the program's own stays as it is.
    const locale_t before = uselocale(user);
    charset = SingleByteCharset(DecodeByte);
    uselocale(before);
  }
  freelocale(user);
  return charset;
}

}  // namespace lablox
