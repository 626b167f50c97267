#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lablox::trace {

// The 64-bit FNV-1a digest of a text, as 16 hex digits: short enough for a golden file,
// and any changed byte changes it.
std::string Digest(std::string_view text);

// Bytes as hex pairs, 32 to a line.
std::string HexLines(std::string_view bytes);

// A text with every run of the given word replaced by a name, so that a temporary folder
// or a port number does not make two runs differ.
std::string Replaced(std::string text, std::string_view word, std::string_view name);

}  // namespace lablox::trace
