#include "program/printing/return_address_text.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/shown_name.h"

namespace lablox {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char kFileEnd = '\x1A';  // Ctrl-Z: the item reader stops there

// The code-page-437 byte a character of a UTF-8 file prints as: ASCII as it is, else one
// of the code page's printable characters.
std::optional<std::uint8_t> PrintedAs(char32_t cp) {
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  const std::optional<std::uint8_t> code = UnicodeToCp437(cp);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return code;
}

}  // namespace

bool IsUtf8Text(std::string_view head, bool cut) {
  bool multi_byte = false;
  for (std::size_t i = 0; i < head.size();) {
    const std::size_t from = i;
    const std::optional<char32_t> cp = DecodeUtf8(head, i);
    if (!cp) {
      // A character the cut split is the only fault allowed, and only at the very end.
      const auto lead = static_cast<unsigned char>(head[from]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (!cut || lead < 0xC2 || lead > 0xF4 || from + length <= head.size()) return false;
      for (std::size_t k = from + 1; k < head.size(); ++k) {
        if ((static_cast<unsigned char>(head[k]) & 0xC0) != 0x80) return false;
      }
      break;
    }
    if (*cp >= 0x80) multi_byte = true;
  }
  return multi_byte;
}

std::string Utf8ToCp437(std::string_view item) {
  std::string out;
  for (std::size_t i = 0; i < item.size();) {
    const std::size_t from = i;
    const std::optional<char32_t> cp = DecodeUtf8(item, i);
    if (cp && *cp == kByteOrderMark && from == 0) continue;
    const std::optional<std::uint8_t> code = cp ? PrintedAs(*cp) : std::nullopt;
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

std::optional<MissingCharacter> FirstMissingCharacter(std::string_view utf8) {
  int line = 1;
  for (std::size_t i = 0; i < utf8.size() && utf8[i] != kFileEnd;) {
    const std::size_t from = i;
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) continue;  // a character cut at the end of the head
    if (*cp == '\n') ++line;
    if (*cp == kByteOrderMark && from == 0) continue;
    if (!PrintedAs(*cp)) return MissingCharacter{line, *cp};
  }
  return std::nullopt;
}

std::optional<ReturnAddressHead> ReadReturnAddressHead(Files& files,
                                                       const std::string& found_name) {
  std::optional<std::string> head = files.ReadPart(found_name, 0, kReturnAddressHead);
  if (!head) return std::nullopt;
  ReturnAddressHead out;
  out.utf8 = IsUtf8Text(*head, head->size() == kReturnAddressHead);
  out.bytes = std::move(*head);
  return out;
}

std::string ReturnAddressRefusal(Files& files, const Transliteration* transliteration) {
  const std::optional<std::string> name = files.Find("RETADDRS.TXT");
  if (!name) return {};
  const std::optional<ReturnAddressHead> head = ReadReturnAddressHead(files, *name);
  if (!head || !head->utf8) return {};
  // Mapped, the lines stay where they were and what cannot be mapped stays as it is.
  long mapped = 0;
  const std::optional<MissingCharacter> missing = FirstMissingCharacter(
      transliteration ? transliteration->Map(head->bytes, mapped) : head->bytes);
  if (!missing) return {};
  const std::filesystem::path path =
      name->find('/') == std::string::npos ? files.folder() / *name : std::filesystem::path(*name);
  std::string shown;
  AppendUtf8(shown, missing->character);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing->character));
  return ShownName(path.string()) + ":" + std::to_string(missing->line) + ": \"" +
         ShownName(shown) + "\" (" + code +
         ") is not in the printer's character set (code page 437); the file is read as "
         "UTF-8, so every character in it must be one the printer has";
}

}  // namespace lablox
