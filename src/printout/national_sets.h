#pragma once

#include <cstdint>

namespace lablox {

// The international character sets of a 9-pin FX (ESC R n, n = 0 to 8: USA, France,
// Germany, United Kingdom, Denmark, Sweden, Italy, Spain, Japan). Each puts its own
// characters on twelve codes: # $ @ [ \ ] ^ ` { | } ~.
inline constexpr int kNationalSets = 9;

// The dot-font code (code page 437, or one of the extra characters after it) that the
// printer prints for `code` in set `set`.
std::uint16_t NationalCharacter(int set, std::uint8_t code);

}  // namespace lablox
