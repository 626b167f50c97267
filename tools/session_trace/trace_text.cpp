/*
 * Turns raw trace bytes into stable, printable text through three independent, stateless helpers.
 */
#include "session_trace/trace_text.h"

#include <cstdio>

namespace lablox::trace {

std::string Digest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    // Without the cast, a signed char from 0x80 up would sign-extend into the hash's upper bits.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

std::string HexLines(std::string_view bytes) {
  std::string out;
  char pair[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, "%02x", static_cast<std::uint8_t>(bytes[i]));
    out += pair;
    // 33 bytes give two lines, the second holding one pair; empty input gives no line.
    out += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return out;
}

std::string Replaced(std::string text, std::string_view word, std::string_view name) {
  // An empty word matches everywhere, so the loop below would never end.
  if (word.empty()) return text;
  // Resuming past the inserted name keeps a name that contains the word from being replaced again.
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + name.size())) {
    text.replace(at, word.size(), name);
  }
  return text;
}

}  // namespace lablox::trace
