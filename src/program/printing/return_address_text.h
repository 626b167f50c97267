#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/transliteration.h"

namespace lablox {

// How much of the return-address file tells how it is written: a file that long is far
// more than seven lines of an address.
inline constexpr std::size_t kReturnAddressHead = 64 * 1024;

// Whether the file's first bytes are UTF-8 with at least one character of more than one
// byte; cut: the file goes on after them, so a character cut at the end does not count
// against it. Anything else (pure ASCII, code page 437) is taken byte for byte.
bool IsUtf8Text(std::string_view head, bool cut);

// An item of a UTF-8 file in code page 437, as the printer takes it: ASCII as it is
// (control bytes too), a byte-order mark dropped, and a character the code page lacks
// (or only has as a control code's glyph) as "?".
std::string Utf8ToCp437(std::string_view item);

// A character of a UTF-8 file that code page 437 lacks, and the line it is on (from 1).
struct MissingCharacter {
  int line = 0;
  char32_t character = 0;
};
std::optional<MissingCharacter> FirstMissingCharacter(std::string_view utf8);

// The file's head as found by files, and whether it is UTF-8: found_name as Files::Find
// gives it.
struct ReturnAddressHead {
  bool utf8 = false;
  std::string bytes;
};
std::optional<ReturnAddressHead> ReadReturnAddressHead(Files& files, const std::string& found_name);

// One line for standard error when the return-address file is UTF-8 and holds a character
// the printer cannot print (nor, with a transliteration, print as its nearest letters):
// the file, the line and the character; empty when it can print (or is not there, or
// cannot be read: that is found out when labels print).
std::string ReturnAddressRefusal(Files& files, const Transliteration* transliteration = nullptr);

}  // namespace lablox
