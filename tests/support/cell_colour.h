#pragma once

#include <cstdint>

namespace lablox::test {

// Whether a cell's colour, as PtySession::Look gives it, is the one written 0xRRGGBB.
inline bool Is(const std::uint8_t (&rgb)[3], std::uint32_t hex) {
  return rgb[0] == ((hex >> 16) & 0xFF) && rgb[1] == ((hex >> 8) & 0xFF) && rgb[2] == (hex & 0xFF);
}

}  // namespace lablox::test
